// The window procedure: every message the window receives arrives here.
#include "app/shell.h"
#include "app/viewstate.h"
#include "gfx/framebuffer.h"

int32_t windowProcedure(const WindowMessage& message) {
    switch (message.kind) {
    case MsgSize: return resizeFrameBuffer(message.x, message.y);
    case MsgPaint: composeFrame(); return 0;
    case MsgActivate:
        if (message.code) platformRequestRepaint();
        return 0;
    case MsgActivateApp:
        applicationActive = message.code ? 1 : 0;
        if (message.code) platformRequestRepaint();
        return 0;
    case MsgClose: platformDestroyWindow(); return 0;
    case MsgDestroy: platformPostQuit(0); return 0;
    case MsgTimer:
        if (message.code != TimerId) return 0;
        tickCount++;
        timerTicked = 1;
        if (View.screen == StartMenu) platformRequestRepaint();
        if (View.settleCount >= 1) {
            View.settleCount--;
            if (View.screen == GalaxyOverview) platformRequestRepaint();
        }
        return 0;
    case MsgTick:
        if (View.settleCount > 0) View.settleCount--;
        if (View.screen == StartMenu) platformRequestRepaint();
        return 0;
    default: return 0;
    }
}
