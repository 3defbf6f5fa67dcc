// Start-up and the main loop.
#include "app/config.h"
#include "app/content.h"
#include "app/features.h"
#include "app/places.h"
#include "app/shell.h"
#include "base/viewstate.h"
#include "galaxy/handmade.h"
#include "galaxy/planetpage.h"
#include "galaxy/sector.h"
#include "gfx/framebuffer.h"
#include "gfx/primitives.h"
#include "model/shipmodel.h"
#include "text/text.h"

// While this is 0, runMainLoop only blocks on messages and runs no ticks.
uint8_t applicationActive;
// When set, the next mainLoopTick clears it instead of advancing tickCount.
uint8_t timerTicked;

// Returns false only when the window cannot be created. SaveGameDirectory and ConfiguredScale get
// their defaults before loadConfiguration, so the configuration can override them. A scale of 0
// then picks the largest pixel scale that fits 640 x 480. The window is sized to its client area
// and a frame is composed before returning.
bool startUp(bool desktop) {
    resetRoute(); // a search left running (the headless driver starts again) reads the galaxy
    locateProgramFiles(desktop);
    char shipModel[1024];
    findProgramFile("dravok.dat", shipModel, sizeof shipModel);
    loadShipModel(shipModel, &TitleShip);
    clearHotspots();
    resetBodyTree();
    if (!platformCreateWindow(640, 480, WindowTitle)) return false;
    platformSetWindowIcon(WindowIconColoursWidth, WindowIconColoursHeight, WindowIconColours,
                          WindowIconOpacity);
    buildPalette();
    resetFontSettings();
    SaveGameDirectory[0] = 0;
    ConfiguredScale = 1;
    loadConfiguration();
    platformSetPixelScale(ConfiguredScale ? ConfiguredScale : platformLargestPixelScale(640, 480));
    initFonts();
    completePalette();
    buildHandMadeStore();
    resetInputState();
    resetAdvisor();
    platformStartTimer(TimerId, 20);
    tickCount = 0;
    timerTicked = 0;
    platformAcceptDroppedFiles();
    applicationActive = 1;
    resetViewState();
    View3D = StartViewTransform;
    galaxyVariant = 1;
    platformShowWindow();
    int width, height;
    platformClientSize(&width, &height);
    windowProcedure(WindowMessage{MsgSize, 0, width, height});
    composeFrame();
    return true;
}

void mainLoopTick() {
    if (timerTicked)
        timerTicked = 0;
    else
        tickCount++;
    windowProcedure(WindowMessage{MsgTick, 0, 0, 0});
}

// Drains the queue. It returns true once the queue is empty, and false on a quit message, whose
// code goes to exitCode when exitCode is not null.
bool dispatchPendingMessages(int* exitCode) {
    WindowMessage message;
    while (platformGetMessage(&message)) {
        if (message.kind == MsgQuit) {
            if (exitCode) *exitCode = message.code;
            return false;
        }
        windowProcedure(message);
    }
    return true;
}

int runMainLoop() {
    // next is the deadline for the next tick. The unsigned difference cast to signed stays correct
    // when the millisecond counter wraps.
    uint32_t next = platformMilliseconds() + 20;
    for (;;) {
        int32_t untilTick = static_cast<int32_t>(next - platformMilliseconds());
        if (!applicationActive) {
            platformWaitMessage(-1);
        } else if (untilTick <= 0) {
            // After a tick, the next one is due 10 ms later, not 20.
            next = platformMilliseconds() + 10;
            mainLoopTick();
        } else if (!platformPeekMessage()) {
            // Rather than spin until the next tick, sleep until it or a message comes.
            platformWaitMessage(untilTick);
            continue;
        }
        WindowMessage message;
        // Each pass handles at most one message; with none waiting, it goes straight back to the
        // timing check.
        if (!platformGetMessage(&message)) continue;
        if (message.kind == MsgQuit) return message.code;
        windowProcedure(message);
    }
}
