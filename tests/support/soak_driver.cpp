#include "support/soak_driver.h"

#include "app/entry.h"
#include "app/shell.h"
#include "app/viewstate.h"
#include "commander/savegame.h"
#include "galaxy/sector.h"
#include "gfx/framebuffer.h"
#include "gfx/primitives.h"
#include "platform/i_memory.h"
#include "tools/shot/shot.h"

#include <malloc.h>
#include <signal.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
#define SOAK_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SOAK_SANITIZED 1
#endif
#endif
#ifdef SOAK_SANITIZED
// The sanitizer's allocator counts what it holds for the program, and it calls back before it
// ends the process on a finding (its header is not always installed).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
extern "C" void __sanitizer_set_death_callback(void (*callback)());
#endif

size_t heapBytesInUse() {
#ifdef SOAK_SANITIZED
    return __sanitizer_get_current_allocated_bytes();
#else
    // The C library counts the small blocks it keeps in its per-thread cache of freed blocks as
    // in use. Taking every such block (16 of each cached size) out of the cache while counting,
    // and leaving out what was taken, leaves exactly the program's blocks.
    constexpr int Sizes = 64, Each = 16;
    static void* taken[Sizes * Each];
    size_t takenBytes = 0;
    for (int i = 0; i < Sizes * Each; i++) {
        taken[i] = std::malloc(static_cast<size_t>(24 + 16 * (i / Each)));
        if (taken[i]) takenBytes += malloc_usable_size(taken[i]) + sizeof(size_t);
    }
    struct mallinfo2 m = mallinfo2();
    for (void*& p : taken) {
        std::free(p);
        p = nullptr;
    }
    return m.uordblks + m.hblkhd - takenBytes;
#endif
}

namespace {

// splitmix64: the same numbers from a seed on every system and library.
struct Random {
    uint64_t state;
    uint64_t next() {
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int32_t below(int32_t n) { return n <= 0 ? 0 : static_cast<int32_t>(next() % uint64_t(n)); }
    int32_t between(int32_t low, int32_t high) { return low + below(high - low + 1); }
    bool chance(int32_t perThousand) { return below(1000) < perThousand; }
    template <typename T, size_t N>
    const T& pick(const T (&table)[N]) {
        return table[below(static_cast<int32_t>(N))];
    }
};

// Every key the program gives a meaning, and keys it does not know.
const int32_t KnownKeys[] = {
    KeyPadPlus, KeyPadMinus,  KeyLeft,  KeyRight, KeyUp, KeyDown, KeyPageUp, KeyPageDown, KeyHome,
    KeyEscape,  KeyBackspace, KeyEnter, KeySpace, KeyF1, 'C',     'D',       'F',         'G',
    'H',        'I',          'L',      'M',      'N',   'P',     'Q',       'R',         'S',
    'T',        'V',          '1',      '2',      '3',   '4',     '5',
};
const int32_t OtherKeys[] = {
    KeyTab, KeyShift, KeyControl, KeyEnd,   KeyInsert, KeyDelete, 113, 114, 118,
    123,    KeyPlus,  KeyMinus,   KeyOther, 'A',       'B',       'E', 'J', 'K',
    'O',    'U',      'W',        'X',      'Y',       'Z',       '0', '6', '9',
};
const int32_t StartMenuKeys[] = {'1', '2', '3', '4', '5', '4', '5', 'H', KeyF1, KeyEscape};

// What the status-line entry is given: names that are found at once, sector pairs and ranges,
// numbers far past the galaxy and past 32 bits, and text that means nothing.
const char* const EntryTexts[] = {
    "Sol",
    "sol",
    "ross 154",
    "Ross",
    "Black Hole",
    "black hole",
    "Dunvar",
    "Barnard",
    "Alpha",
    "",
    " ",
    "12,-7",
    "-3 4",
    "0,0",
    "2279,2779",
    "-5912,-5412",
    "1,",
    "2147483647,0",
    "-2147483648,-2147483648",
    "99999999999,5",
    "1,99999999999",
    "9000000,9000000",
    "-9000000 0",
    "20000000,-20000000",
    "12.5",
    "0",
    "0.01",
    "1234567890.99",
    "21474836.47",
    "7.",
    ".5",
    "99999999999999999999",
    "abc",
    "Zzqx Zzqx",
    "a-b-c",
    "123456789012345678901234567890123456789012345678901234567890ab",
};

struct Size {
    int32_t width, height;
};
const Size SmallSizes[] = {
    {1, 1},     {2, 1},     {1, 2},     {3, 3},     {5, 7},     {17, 13},   {40, 30},
    {63, 47},   {64, 48},   {99, 77},   {120, 90},  {161, 121}, {213, 160}, {250, 190},
    {321, 241}, {343, 200}, {345, 200}, {350, 262}, {401, 301}, {160, 120},
};
const Size MediumSizes[] = {{640, 480}, {641, 481}, {800, 600}, {1023, 767}, {482, 639}};
const Size BigSizes[] = {{4096, 2160}, {1920, 1080}, {2561, 1441}, {4095, 2159}};
const Size EmptySizes[] = {{0, 0}, {0, 480}, {640, 0}};

enum Action {
    ActTicks,
    ActClock,
    ActMove,
    ActKey,
    ActHeldKeyUp,
    ActCharacter,
    ActEntry,
    ActClickHotspot,
    ActClickAnywhere,
    ActHalfClick,
    ActDrag,
    ActWheel,
    ActModifier,
    ActResize,
    ActDrop,
    ActActivate,
    ActPaint,
    ActForeignTimer,
    ActClose,
    ActChord,
    ActClipboard,
    ActionCount
};
// How often each action comes, relative to the others.
const int32_t ActionWeights[ActionCount] = {
    3000, 600, 1700, 900, 150, 500, 120, 600, 250, 120, 350,
    500,  150, 60,   30,  60,  100, 150, 3,   300, 20,
};

constexpr uint8_t PaddingMarker = 0xA5;
constexpr uint8_t MapBackground = 127;
constexpr int32_t TraceLength = 24;

const char* const MessageNames[] = {
    "None",      "Size",    "Paint",     "Activate", "ActivateApp", "Close",    "Destroy",
    "Quit",      "Timer",   "KeyDown",   "KeyUp",    "Char",        "LeftDown", "LeftUp",
    "RightDown", "RightUp", "MouseMove", "Wheel",    "DropFiles",
};

std::string describe(const WindowMessage& m) {
    char text[96];
    const char* name = m.kind == MsgTick                                     ? "Tick"
                       : m.kind < sizeof MessageNames / sizeof *MessageNames ? MessageNames[m.kind]
                                                                             : "?";
    std::snprintf(text, sizeof text, "%s code %d at (%d, %d)", name, m.code, m.x, m.y);
    return text;
}

bool isDraggable(int32_t screen) {
    return screen != StartMenu && screen != SaveGameList;
}

bool isTextScreen(int32_t screen) {
    return screen == TradeInfo || screen == PlanetInfo || screen == DatabaseInfo ||
           screen == HelpScreen;
}

// What a message may not change, and what decides whether it may end the program.
struct Snapshot {
    int32_t screen;
    bool entryActive, destroyed;
    int32_t sectorX, sectorY, offsetX, offsetY, scrollX, scrollY, overviewX, overviewY;
    int32_t roll, yaw;
    int presents;

    static Snapshot take() {
        const MemoryRecord& r = memoryRecord();
        return Snapshot{View.screen,          Entry.active != 0,
                        r.windowDestroyed,    View.sectorX,
                        View.sectorY,         View.offsetX,
                        View.offsetY,         View.pageScrollX,
                        View.pageScrollY,     View.overviewCentreX,
                        View.overviewCentreY, View3D.rollAngle,
                        View3D.yawAngle,      r.presents};
    }
    bool sameView(const Snapshot& o) const {
        return sectorX == o.sectorX && sectorY == o.sectorY && offsetX == o.offsetX &&
               offsetY == o.offsetY && scrollX == o.scrollX && scrollY == o.scrollY &&
               overviewX == o.overviewX && overviewY == o.overviewY && roll == o.roll &&
               yaw == o.yaw;
    }
};

// The run under way, named when the process is ended by a crash or a sanitizer's finding (no
// check of ours gets to report it then).
uint64_t runningSeed;
const int64_t* runningMessages;

void nameTheRunningMessage() {
    if (!runningMessages) return;
    char text[160];
    int n = std::snprintf(
        text, sizeof text,
        "soak: the process ends at seed %llu, message %lld; replay with "
        "VANTOR_SOAK_SEED=%llu VANTOR_SOAK_MESSAGES=%lld\n",
        static_cast<unsigned long long>(runningSeed), static_cast<long long>(*runningMessages - 1),
        static_cast<unsigned long long>(runningSeed), static_cast<long long>(*runningMessages));
    if (n > 0) (void)!write(2, text, static_cast<size_t>(n));
}

#ifndef SOAK_SANITIZED
const int CrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

void crashed(int signal) {
    nameTheRunningMessage();
    ::signal(signal, SIG_DFL);
    raise(signal);
}
#endif

// Names the message under way if the process ends while the run lasts.
struct CrashReport {
    CrashReport(uint64_t seed, const int64_t* messages) {
        runningSeed = seed;
        runningMessages = messages;
#ifdef SOAK_SANITIZED
        __sanitizer_set_death_callback(nameTheRunningMessage);
#else
        for (int i = 0; i < 5; i++) previous[i] = ::signal(CrashSignals[i], crashed);
#endif
    }
    ~CrashReport() {
#ifdef SOAK_SANITIZED
        __sanitizer_set_death_callback(nullptr);
#else
        for (int i = 0; i < 5; i++) ::signal(CrashSignals[i], previous[i]);
#endif
        runningMessages = nullptr;
    }
#ifndef SOAK_SANITIZED
    sighandler_t previous[5];
#endif
};

class Soak {
  public:
    Soak(const SoakPlan& plan) : plan_(plan), random_{plan.seed} {}

    SoakOutcome run() {
        char previous[4096];
        if (!getcwd(previous, sizeof previous) || chdir(plan_.world->program.path.c_str()) != 0) {
            out_.failure = "cannot work in the program folder";
            return out_;
        }
        CrashReport report(plan_.seed, &out_.messages);
        restart(SavesBitmapFonts, 640, 480);
        prelude();
        bool measured = false;
        while (!failed() && out_.messages < plan_.messages) {
            if (plan_.warmUp > 0 && !measured && out_.messages >= plan_.warmUp) {
                out_.heapAfterWarmUp = measureAfterFreshStart();
                measured = true;
            }
            burst();
        }
        if (!failed() && plan_.warmUp > 0) out_.heapAtEnd = measureAfterFreshStart();
        if (chdir(previous) != 0 && !failed()) out_.failure = "cannot return to the folder";
        return out_;
    }

  private:
    // ---- Running the program -------------------------------------------------------------

    bool failed() const { return !out_.failure.empty(); }

    void fail(const std::string& what) {
        if (failed()) return;
        char head[160];
        std::snprintf(head, sizeof head,
                      "seed %llu, message %lld: ", static_cast<unsigned long long>(plan_.seed),
                      static_cast<long long>(out_.messages - 1));
        out_.failure = head + what + "\nlast messages (index, screen before, message):\n";
        for (int32_t k = TraceLength; k > 0; k--) {
            int64_t i = out_.messages - k; // the last one is the message that failed
            if (i < 0) continue;
            const TraceEntry& t = trace_[i % TraceLength];
            if (t.index != i) continue;
            char line[160];
            std::snprintf(line, sizeof line, "  %lld screen %d %s\n", static_cast<long long>(i),
                          t.screen, describe(t.message).c_str());
            out_.failure += line;
        }
    }

    void restart(SoakConfiguration configuration, int32_t width, int32_t height) {
        plan_.world->configure(configuration);
        if (!shotStart(width, height)) return fail("start-up failed");
        out_.restarts++;
        dragExpected_ = false;
        shift_ = ctrl_ = false; // the platform forgot the held keys
        heldKeys_ = 0;
        bigActionsLeft_ = -1;
        lastTitle_ = memoryRecord().title;
        markPadding();
        presentsSeen_ = memoryRecord().presents;
        checkState(WindowMessage{MsgNone, 0, 0, 0});
    }

    size_t measureAfterFreshStart() {
        restart(SavesBitmapFonts, 640, 480);
        return heapBytesInUse();
    }

    // Hands a message from the queue to the window procedure and checks what it left.
    void deliver(const WindowMessage& m) {
        const MemoryRecord& r = memoryRecord();
        if (m.kind == MsgQuit) {
            if (!r.windowDestroyed) return fail("quit while the window still exists");
            SoakConfiguration c = static_cast<SoakConfiguration>(random_.below(ConfigurationCount));
            const Size& s = random_.pick(SmallSizes);
            return restart(c, s.width, s.height);
        }
        // The desktop drops what was meant for a window that is gone.
        if (r.windowDestroyed && m.kind != MsgDestroy) return;
        Snapshot before = Snapshot::take();
        bool dragBefore = dragExpected_;
        note(m, before.screen);
        windowProcedure(m);
        if (m.kind == MsgRightDown) dragExpected_ = isDraggable(before.screen);
        if (m.kind == MsgRightUp) dragExpected_ = false;
        checkMessage(m, before, dragBefore);
        checkState(m);
    }

    void tick() {
        memoryAdvanceClock(10);
        if (memoryRecord().windowDestroyed || !applicationActive) return;
        WindowMessage m{MsgTick, 0, 0, 0};
        Snapshot before = Snapshot::take();
        note(m, before.screen);
        mainLoopTick();
        checkMessage(m, before, dragExpected_);
        checkState(m);
    }

    void note(const WindowMessage& m, int32_t screen) {
        trace_[out_.messages % TraceLength] = TraceEntry{out_.messages, screen, m};
        if (screen >= 0 && screen < 10) out_.screenMessages[screen]++;
        out_.messages++;
    }

    void pump() {
        WindowMessage m;
        while (!failed() && platformGetMessage(&m)) deliver(m);
    }

    void post(MessageKind kind, int32_t code = 0, int32_t x = 0, int32_t y = 0) {
        memoryPost(WindowMessage{kind, code, x, y});
    }

    // ---- Checks ----------------------------------------------------------------------------

    void checkMessage(const WindowMessage& m, const Snapshot& before, bool dragBefore) {
        const MemoryRecord& r = memoryRecord();
        bool escapeOnMap = m.kind == MsgKeyDown && m.code == KeyEscape &&
                           before.screen == StarMap && !before.entryActive;
        if (!before.destroyed && r.windowDestroyed && !escapeOnMap && m.kind != MsgClose)
            return fail("the program ended on " + describe(m));
        if (escapeOnMap && !r.windowDestroyed) return fail("Escape on the star map did not end it");
        // Without a drag under way the mouse points; it never moves what is shown.
        if (m.kind == MsgMouseMove && !dragBefore && !before.sameView(Snapshot::take()))
            return fail("a mouse move without a drag moved the view");
        if (r.captured != dragExpected_)
            return fail(r.captured ? "the mouse is captured without a drag"
                                   : "a drag without the mouse captured");
        if (m.kind == MsgSize) {
            if (Frame.width != m.x || Frame.height != m.y ||
                (Frame.pixels != nullptr) != (m.x > 0 && m.y > 0))
                return fail("the frame does not have the size of the window");
            markPadding();
        }
        if (m.kind == MsgPaint && frameReady() && r.presents == before.presents)
            return fail("a paint presented no frame");
        if (r.title != lastTitle_) {
            lastTitle_ = r.title;
            if (lastTitle_.find(" - [") != std::string::npos) out_.saveGamesLoaded++;
        }
        if (m.kind == MsgChar && before.entryActive && !Entry.active &&
            (m.code == 13 || m.code == 10))
            out_.entriesAccepted++;
    }

    void checkState(const WindowMessage& m) {
        if (failed()) return;
        checkFrame();
        checkHotspots();
        checkView(m);
        checkEntry();
    }

    // The store holds exactly the frame; the clip and plot routine are back to the whole frame;
    // nothing was written into the bytes past each row's end.
    void checkFrame() {
        if (failed()) return;
        const MemoryRecord& r = memoryRecord();
        if (Frame.pixels != markedPixels_ || Frame.width != markedWidth_ ||
            Frame.height != markedHeight_)
            return fail("the frame store changed without a size message");
        if (Frame.pixels) {
            if (Frame.width < 1 || Frame.height < 1 || Frame.pitch != ((Frame.width + 3) & ~3))
                return fail("the frame's size and pitch disagree");
        } else if (Frame.width > 0 && Frame.height > 0) {
            return fail("a frame size without a store");
        }
        if (Frame.clipLeft != 0 || Frame.clipTop != 0 || Frame.clipRight != Frame.width ||
            Frame.clipBottom != Frame.height || Frame.plot != plotInFrame)
            return fail("the clip rectangle was left narrowed after a frame");
        if (r.presents == presentsSeen_) return;
        presentsSeen_ = r.presents;
        out_.frames++;
        if (static_cast<int64_t>(r.frameWidth) * r.frameHeight >= 1000000) out_.bigFrames++;
        if (HotspotCount == HotspotRoom) out_.fullHotspotLists++;
        if (r.frameWidth != Frame.width || r.frameHeight != Frame.height)
            return fail("the presented frame does not have the frame's size");
        // The star map clears the whole store, row ends included, before it draws; every other
        // screen leaves them alone.
        uint8_t expected = View.screen == StarMap ? MapBackground : PaddingMarker;
        for (int32_t y = 0; y < Frame.height; y++)
            for (int32_t x = Frame.width; x < Frame.pitch; x++)
                if (Frame.pixels[static_cast<size_t>(y) * Frame.pitch + x] != expected) {
                    char at[80];
                    std::snprintf(at, sizeof at,
                                  "a pixel was written past the row's end at (%d, %d)", x, y);
                    return fail(at);
                }
        markPadding();
    }

    void markPadding() {
        markedPixels_ = Frame.pixels;
        markedWidth_ = Frame.width;
        markedHeight_ = Frame.height;
        if (!Frame.pixels) return;
        for (int32_t y = 0; y < Frame.height; y++)
            std::memset(Frame.pixels + static_cast<size_t>(y) * Frame.pitch + Frame.width,
                        PaddingMarker, static_cast<size_t>(Frame.pitch - Frame.width));
    }

    void checkHotspots() {
        if (failed()) return;
        if (HotspotCount < 0 || HotspotCount > HotspotRoom)
            return fail("the hotspot count left its room: " + std::to_string(HotspotCount));
        if (Hotspots[HotspotCount].code != -1) return fail("the hotspot list lost its end");
        for (int32_t i = 0; i < HotspotCount; i++)
            if (Hotspots[i].code == -1) return fail("a hotspot reads as the list's end");
    }

    void checkRange(const char* name, int64_t value, int64_t low, int64_t high) {
        if (failed() || (value >= low && value <= high)) return;
        fail(std::string(name) + " left its range: " + std::to_string(value));
    }

    void checkView(const WindowMessage& m) {
        checkRange("the screen", View.screen, StartMenu, HelpScreen);
        checkRange("the screen before the help", View.previousScreen, StartMenu, HelpScreen);
        // Centring the map on a star (C, a loaded save game) sets the offsets to -2 x the star's
        // offsets in its sector, 128 for a star on the sector's edge; it stays until the next
        // key down, tick or drag brings it back into range.
        bool centring = m.kind == MsgKeyUp || m.kind == MsgLeftUp;
        edgeX_ = View.offsetX == 128 && (centring || edgeX_);
        edgeY_ = View.offsetY == 128 && (centring || edgeY_);
        checkRange("offset x", View.offsetX, -128, edgeX_ ? 128 : 127);
        checkRange("offset y", View.offsetY, -128, edgeY_ ? 128 : 127);
        checkRange("the map distance", View.mapDistance, 91, INT32_MAX);
        checkRange("the overview scale", View.overviewScale, 1, 255);
        checkRange("the settle count", View.settleCount, 0, 12);
        checkRange("the toolbar slide", View.toolbarSlide, 0, 95);
        checkRange("the hyperspace range", View.hyperspaceRange, -1, INT32_MAX);
        for (uint8_t flag :
             {View.showStalks, View.showGrid, View.showNames, View.showTradeRoutes,
              View.showAllShips, View.toolbarSliding, galaxyVariant, applicationActive})
            checkRange("a toggle", flag, 0, 1);
        if (isTextScreen(View.screen))
            checkRange("the page scroll", View.pageScrollY, INT32_MIN, 0);
        checkRange("the hover code", currentHoverCode(), -1, 0xFFF);
        // The list is opened only when it has entries, and loading one leaves it.
        if (View.screen == SaveGameList && SaveFiles.count < 1 && !failed())
            fail("the save-game list is open without save games");
        if (!failed() && !(std::isfinite(View3D.viewDepth) && View3D.viewDepth >= 64.0))
            fail("the orbit view's depth left its range: " + std::to_string(View3D.viewDepth));
    }

    void checkEntry() {
        checkRange("the entry's length", Entry.length, 0, 64);
        checkRange("the entry's kind", Entry.kind, EntryFind, EntryRange);
        if (!failed() && std::strlen(Entry.text) != static_cast<size_t>(Entry.length))
            fail("the entry's text and length disagree");
    }

    // ---- Input -----------------------------------------------------------------------------

    int32_t clientWidth() const { return Frame.width; }
    int32_t clientHeight() const { return Frame.height; }
    bool minimised() const { return !frameReady(); }

    void randomPoint(int32_t* x, int32_t* y) {
        *x = random_.below(clientWidth());
        *y = random_.below(clientHeight());
    }

    // A point of a random hotspot of the last frame, inside the window; false when none.
    bool hotspotPoint(int32_t* x, int32_t* y) {
        if (HotspotCount <= 0 || minimised()) return false;
        const Hotspot& h = Hotspots[random_.below(HotspotCount)];
        int32_t left = h.left > 0 ? h.left : 0, top = h.top > 0 ? h.top : 0;
        int32_t right = h.right < clientWidth() ? h.right : clientWidth();
        int32_t bottom = h.bottom < clientHeight() ? h.bottom : clientHeight();
        if (left >= right || top >= bottom) return false;
        *x = random_.between(left, right - 1);
        *y = random_.between(top, bottom - 1);
        return true;
    }

    void moveTo(int32_t x, int32_t y) {
        memorySetCursorPosition(x, y);
        post(MsgMouseMove, 0, x, y);
    }

    static int32_t characterOf(int32_t key, bool shift, bool ctrl) {
        if (key >= 'A' && key <= 'Z') return ctrl ? key & 0x1F : shift ? key : key + 32;
        if (key >= '0' && key <= '9') return ctrl ? 0 : shift ? ")!@#$%^&*("[key - '0'] : key;
        switch (key) {
        case KeySpace: return ' ';
        case KeyEnter: return ctrl ? 10 : 13;
        case KeyBackspace: return ctrl ? 127 : 8;
        case KeyEscape: return 27;
        case KeyTab: return 9;
        case KeyPadPlus: return '+';
        case KeyPadMinus: return '-';
        case KeyPlus: return shift ? '+' : '=';
        case KeyMinus: return shift ? '_' : '-';
        default: return 0;
        }
    }

    // The star map draws about w x h x (distance / 65536)^2 sectors. Far out in a small window
    // is cheap and is where the held arrows move the most; in a large one it would take long.
    static bool tooFarOut(int64_t width, int64_t height, int64_t sectors = 2000) {
        int64_t d = View.mapDistance;
        return width * height * d * d > sectors * 65536 * 65536;
    }

    // A key with Shift or Ctrl held just for it; on the map mostly the trade centre's C.
    void actChord() {
        bool* flag = random_.chance(500) ? &shift_ : &ctrl_;
        int32_t modifier = flag == &shift_ ? KeyShift : KeyControl;
        bool wasHeld = *flag;
        if (!wasHeld) {
            *flag = true;
            memorySetKeyHeld(modifier, true);
            post(MsgKeyDown, modifier);
        }
        pressKey(View.screen == StarMap && random_.chance(500) ? 'C' : chooseKey(), 1);
        if (!wasHeld) {
            post(MsgKeyUp, modifier);
            pump(); // the key is handled while the modifier is still held
            *flag = false;
            memorySetKeyHeld(modifier, false);
        }
    }

    int32_t chooseKey() {
        if (View.screen == StartMenu && random_.chance(400)) return random_.pick(StartMenuKeys);
        int32_t key = random_.chance(750) ? random_.pick(KnownKeys) : random_.pick(OtherKeys);
        // Escape on the star map ends the program: let it through only now and then.
        if (key == KeyEscape && View.screen == StarMap && !Entry.active &&
            !random_.chance(plan_.quitChance))
            key = 'H';
        // Far out the map draws ever more sectors; the wheel and keys mostly come back in.
        if (key == KeyPadMinus && tooFarOut(Frame.width, Frame.height) && random_.chance(800))
            key = KeyPadPlus;
        return key;
    }

    void pressKey(int32_t key, int32_t repeats) {
        int32_t c = characterOf(key, shift_, ctrl_);
        for (int32_t i = 0; i < repeats; i++) {
            post(MsgKeyDown, key);
            if (c) post(MsgChar, c);
        }
        post(MsgKeyUp, key);
    }

    void actKey() {
        int32_t key = chooseKey();
        int32_t form = random_.below(100);
        if (form < 82) {
            pressKey(key, 1);
        } else if (form < 90) {
            pressKey(key, random_.between(2, 6)); // held long enough to repeat
        } else if (form < 97 && heldKeys_ < 4) {
            heldKeyList_[heldKeys_++] = key; // held down for a while; released later
            post(MsgKeyDown, key);
        } else {
            post(MsgKeyUp, key); // pressed before the window had the keyboard
        }
    }

    void actHeldKeyUp() {
        if (heldKeys_ == 0) return actKey();
        int32_t i = random_.below(heldKeys_);
        int32_t key = heldKeyList_[i];
        heldKeyList_[i] = heldKeyList_[--heldKeys_];
        if (random_.chance(500)) post(MsgKeyDown, key); // one more repeat first
        post(MsgKeyUp, key);
    }

    void actCharacter() {
        int32_t kind = random_.below(10);
        static const int32_t controls[] = {8, 9, 10, 13, 27, 1, 31, 127};
        int32_t c = kind < 6   ? random_.between(32, 126)
                    : kind < 8 ? random_.pick(controls)
                               : random_.between(128, 255);
        post(MsgChar, c);
    }

    void typeText(const char* text) {
        for (const char* p = text; *p; p++) post(MsgChar, static_cast<unsigned char>(*p));
    }

    // The status line's entry: started by F, R or a click on the sector label, then given text.
    void actEntry() {
        if (!Entry.active && View.screen == StarMap) {
            int32_t how = random_.below(10);
            int32_t x, y;
            if (how < 3 && labelPoint(&x, &y)) {
                moveTo(x, y);
                post(MsgLeftDown, 0, x, y);
                post(MsgLeftUp, 0, x, y);
            } else {
                pressKey(how < 7 ? 'F' : 'R', 1);
            }
        }
        typeText(random_.pick(EntryTexts));
        int32_t end = random_.below(100);
        if (end < 60)
            post(MsgChar, 13);
        else if (end < 80)
            post(MsgChar, 27);
        else if (end < 85)
            post(MsgChar, 10);
    }

    bool labelPoint(int32_t* x, int32_t* y) {
        for (int32_t i = 0; i < HotspotCount; i++) {
            const Hotspot& h = Hotspots[i];
            if (h.code != -2) continue;
            *x = (h.left + h.right) / 2;
            *y = (h.top + h.bottom) / 2;
            return *x >= 0 && *y >= 0 && *x < clientWidth() && *y < clientHeight();
        }
        return false;
    }

    void click(int32_t x, int32_t y) {
        moveTo(x, y);
        post(MsgLeftDown, 0, x, y);
        post(MsgLeftUp, 0, x, y);
    }

    void actClickHotspot() {
        pump(); // the hotspots of the frame now shown
        if (failed() || minimised()) return;
        int32_t x, y;
        if (!hotspotPoint(&x, &y)) randomPoint(&x, &y);
        out_.hotspotClicks++;
        click(x, y);
    }

    void actClickAnywhere() {
        if (minimised()) return;
        int32_t x, y;
        randomPoint(&x, &y);
        click(x, y);
    }

    void actHalfClick() {
        if (minimised()) return;
        int32_t x, y;
        randomPoint(&x, &y);
        post(random_.chance(500) ? MsgLeftDown : MsgLeftUp, 0, x, y);
    }

    void actMove() {
        int32_t x, y;
        if (rightHeld_) {
            // Captured: the mouse reports positions beyond the window too.
            x = random_.between(-300, clientWidth() + 300);
            y = random_.between(-300, clientHeight() + 300);
        } else if (minimised()) {
            return;
        } else if (!random_.chance(500) || !hotspotPoint(&x, &y)) {
            randomPoint(&x, &y);
        }
        moveTo(x, y);
    }

    // Right-button drags: down, a few moves (now and then with other input between), up.
    void actDrag() {
        int32_t x, y;
        platformCursorPosition(&x, &y);
        if (!rightHeld_) {
            if (minimised()) return;
            randomPoint(&x, &y);
            moveTo(x, y);
            post(MsgRightDown, 0, x, y);
            rightHeld_ = true;
        }
        int32_t moves = random_.between(1, 8);
        for (int32_t i = 0; i < moves; i++) {
            x += random_.between(-60, 60);
            y += random_.between(-60, 60);
            moveTo(x, y);
        }
        if (random_.chance(650)) {
            post(MsgRightUp, 0, x, y);
            rightHeld_ = false;
        }
    }

    void actWheel() {
        static const int32_t deltas[] = {120, -120, 120, -120, 240, -240, 480, -480,
                                         1,   -1,   60,  -60,  119, -119, 0};
        int32_t x, y;
        platformCursorPosition(&x, &y);
        if (random_.chance(60)) return spinWheel(x, y);
        int32_t delta = random_.pick(deltas);
        if (delta >= 0 && View.screen == StarMap && tooFarOut(Frame.width, Frame.height) &&
            random_.chance(800))
            delta = -120;
        post(MsgWheel, delta, x, y);
    }

    // Many notches one way, each handled before the next; in a small window (whose frames are
    // cheap) far enough out that a held arrow moves the map by more than a sector a tick.
    void spinWheel(int32_t x, int32_t y) {
        bool small = static_cast<int64_t>(Frame.width) * Frame.height <= 4800;
        int32_t notches = small ? random_.between(30, 400) : random_.between(5, 60);
        int32_t delta = random_.chance(small ? 800 : 500) ? 120 : -120;
        for (int32_t i = 0; i < notches && !failed(); i++) {
            if (delta > 0 && View.screen == StarMap && tooFarOut(Frame.width, Frame.height)) break;
            post(MsgWheel, delta, x, y);
            pump();
        }
    }

    void actModifier() {
        bool* flag = random_.chance(600) ? &shift_ : &ctrl_;
        int32_t key = flag == &shift_ ? KeyShift : KeyControl;
        *flag = !*flag;
        memorySetKeyHeld(key, *flag);
        post(*flag ? MsgKeyDown : MsgKeyUp, key);
    }

    void resizeTo(const Size& s) {
        if (tooFarOut(s.width, s.height, 4000)) return memoryResize(40, 30); // not to wait
        memoryResize(s.width, s.height);
    }

    void actResize() {
        int32_t kind = random_.below(100);
        if (kind < 70) {
            resizeTo(random_.pick(SmallSizes));
        } else if (kind < 85) {
            resizeTo(random_.pick(MediumSizes));
        } else if (kind < 93) {
            resizeTo(random_.pick(EmptySizes));
        } else {
            // A large window for a few actions only: its frames are what costs time.
            resizeTo(random_.pick(BigSizes));
            bigActionsLeft_ = random_.between(1, 4);
        }
    }

    void actDrop() {
        const auto& paths = plan_.world->droppedPaths;
        memoryDropFile(
            paths[static_cast<size_t>(random_.below(static_cast<int32_t>(paths.size())))].c_str());
    }

    void actActivate() {
        bool app = !applicationActive || random_.chance(500);
        int32_t code = !applicationActive ? 1 : random_.below(2);
        post(app ? MsgActivateApp : MsgActivate, code);
    }

    void actTicks() {
        int32_t n = random_.between(1, 4);
        bool idle = random_.chance(100); // nothing else comes: a paint after every tick
        for (int32_t i = 0; i < n && !failed(); i++) {
            tick();
            if (idle) pump();
        }
    }

    void act(int32_t action) {
        switch (action) {
        case ActTicks: actTicks(); break;
        case ActClock: memoryAdvanceClock(static_cast<uint32_t>(random_.between(1, 40))); break;
        case ActMove: actMove(); break;
        case ActKey: actKey(); break;
        case ActHeldKeyUp: actHeldKeyUp(); break;
        case ActCharacter: actCharacter(); break;
        case ActEntry: actEntry(); break;
        case ActClickHotspot: actClickHotspot(); break;
        case ActClickAnywhere: actClickAnywhere(); break;
        case ActHalfClick: actHalfClick(); break;
        case ActDrag: actDrag(); break;
        case ActWheel: actWheel(); break;
        case ActModifier: actModifier(); break;
        case ActResize: actResize(); break;
        case ActDrop: actDrop(); break;
        case ActActivate: actActivate(); break;
        case ActPaint: post(MsgPaint); break;
        case ActForeignTimer:
            post(MsgTimer, random_.chance(500) ? TimerId : random_.below(9000));
            break;
        case ActClose: post(MsgClose); break;
        case ActChord: actChord(); break;
        case ActClipboard:
            memorySetClipboardBusy(random_.chance(500));
            break; // another program has it
        default: break;
        }
    }

    int32_t chooseAction() {
        // The save-game list is left by a click on a save game more often than by chance.
        if (View.screen == SaveGameList && random_.chance(300)) return ActClickHotspot;
        int32_t total = 0;
        for (int32_t weight : ActionWeights) total += weight;
        int32_t r = random_.below(total);
        for (int32_t a = 0; a < ActionCount; a++) {
            if (r < ActionWeights[a]) return a;
            r -= ActionWeights[a];
        }
        return ActTicks;
    }

    // Every screen once, so that what the program makes on first use (the save-game blocks, the
    // survey database, the planet tree) exists before the heap is first measured; then a frame
    // with more hotspots than the list has room for.
    void prelude() {
        static const int32_t keys[] = {'4', 'P',       KeyEscape, 'I', 'D',      'P', 'R', 'Q',
                                       'L', KeyEscape, 'M',       'H', KeySpace, 'M', 'F'};
        for (int32_t key : keys) {
            pressKey(key, 1);
            pump();
        }
        typeText("Sol\r");
        pump();
        // The map of the home region in the largest window fills the hotspot list's room.
        memoryResize(4096, 2160);
        pump();
        for (int32_t i = 0; i < 3; i++) actClickHotspot();
        memoryResize(640, 480);
        pump();
    }

    // Several actions' messages queue up as a busy desktop's do; then the queue runs dry and
    // the merged paint comes.
    void burst() {
        int32_t n = random_.chance(700) ? 1 : random_.between(2, 12);
        for (int32_t i = 0; i < n && !failed(); i++) {
            act(chooseAction());
            if (bigActionsLeft_ > 0 && --bigActionsLeft_ == 0) {
                resizeTo(random_.pick(SmallSizes));
                bigActionsLeft_ = -1;
            }
        }
        pump();
    }

    struct TraceEntry {
        int64_t index;
        int32_t screen;
        WindowMessage message;
    };

    const SoakPlan& plan_;
    Random random_;
    SoakOutcome out_;
    TraceEntry trace_[TraceLength] = {};
    bool rightHeld_ = false;    // the right button is down
    bool dragExpected_ = false; // it went down on a screen that drags
    bool shift_ = false, ctrl_ = false;
    bool edgeX_ = false, edgeY_ = false; // an offset of 128 left by centring on a star

    int32_t heldKeyList_[4] = {};
    int32_t heldKeys_ = 0;
    int32_t bigActionsLeft_ = -1;
    int presentsSeen_ = 0;
    const uint8_t* markedPixels_ = nullptr;
    int32_t markedWidth_ = 0, markedHeight_ = 0;
    std::string lastTitle_;
};

} // namespace

SoakOutcome runSoak(const SoakPlan& plan) {
    Soak soak(plan);
    return soak.run();
}
