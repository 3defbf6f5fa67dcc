// The state of a soak run and the pieces that share it: running the program (soak_run.cpp),
// the checks after each message (soak_checks.cpp), the random input (soak_input.cpp) and what
// the process itself tells (soak_process.cpp). Internal to the soak.
#pragma once

#include "platform/i_platform.h"
#include "support/soak_driver.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace soak {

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

constexpr int32_t TraceLength = 24;
struct TraceEntry {
    int64_t index;
    int32_t screen; // before the message
    WindowMessage message;
};

struct SoakState {
    const SoakPlan* plan;
    Random random;
    SoakOutcome out;
    TraceEntry trace[TraceLength]; // the last messages, for the failure's story

    // The input devices as the user holds them.
    bool rightHeld;    // the right button is down
    bool dragExpected; // it went down on a screen that drags
    bool shift, ctrl;
    int32_t heldKeyList[4]; // keys down and not yet up
    int32_t heldKeys;
    int32_t bigActionsLeft; // a large window shrinks again after these

    // What the checks keep from one message to the next.
    bool edgeX, edgeY; // an offset of 128 left by centring on a star
    int presentsSeen;
    const uint8_t* markedPixels; // the store whose row ends hold the marker
    int32_t markedWidth, markedHeight;
    std::string lastTitle;
};
extern SoakState State;

// ---- Running (soak_run.cpp) --------------------------------------------------------------------

bool failed();
// Records the first failure with the seed, the message's index and the last messages.
void fail(const std::string& what);
void post(MessageKind kind, int32_t code = 0, int32_t x = 0, int32_t y = 0);
// Hands every queued message (and the paint that follows) to the window procedure.
void pump();
// One software tick of the main loop, 10 ms on the clock.
void tick();

// ---- Checks (soak_checks.cpp) ----------------------------------------------------------------

// What a message may not change, and what decides whether it may end the program.
struct Snapshot {
    int32_t screen;
    bool entryActive, destroyed, dragExpected;
    bool routeActive;      // a route, its search or a notice about one shows on the map
    bool advisorSearching; // the trade advisor's search runs
    int32_t sectorX, sectorY, offsetX, offsetY, scrollX, scrollY, overviewX, overviewY;
    int32_t roll, yaw;
    int presents;
};
Snapshot takeSnapshot();
void checkMessage(const WindowMessage& m, const Snapshot& before);
void checkState(const WindowMessage& m);
// Puts the marker into the bytes past each row's end of a new store.
void markPadding();
std::string describe(const WindowMessage& m);

// ---- Input (soak_input.cpp) ------------------------------------------------------------------

struct Size {
    int32_t width, height;
};
Size smallSize();
void prelude();
void burst();

// ---- The process (soak_process.cpp) --------------------------------------------------------

// Names the message under way when the process is ended by a crash or a sanitizer's finding
// while the report lives (no check gets to report it then).
struct CrashReport {
    CrashReport();
    ~CrashReport();
};

} // namespace soak
