// Running the program under the soak: start-up and restarts, the queue handed message by message
// to the window procedure, the ticks, and the record of a failure.
#include "support/soak_run.h"

#include "app/starmap.h"
#include "galaxy/sectorcache.h"

#include "app/shell.h"
#include "base/viewstate.h"
#include "galaxy/sectorcache.h"
#include "platform/i_memory.h"
#include "tools/shot/shot.h"

#include <unistd.h>

#include <cstdio>

namespace soak {

SoakState State;

bool failed() {
    return !State.out.failure.empty();
}

void fail(const std::string& what) {
    if (failed()) return;
    int64_t last = State.out.messages - 1; // the message that failed
    char head[160];
    std::snprintf(head, sizeof head,
                  "seed %llu, message %lld: ", static_cast<unsigned long long>(State.plan->seed),
                  static_cast<long long>(last));
    State.out.failure = head + what + "\nlast messages (index, screen before, message):\n";
    for (int64_t i = last - TraceLength + 1; i <= last; i++) {
        if (i < 0) continue;
        const TraceEntry& t = State.trace[i % TraceLength];
        if (t.index != i) continue;
        char line[160];
        std::snprintf(line, sizeof line, "  %lld screen %d %s\n", static_cast<long long>(i),
                      t.screen, describe(t.message).c_str());
        State.out.failure += line;
    }
}

void post(MessageKind kind, int32_t code, int32_t x, int32_t y) {
    memoryPost(WindowMessage{kind, code, x, y});
}

namespace {

void restart(SoakConfiguration configuration, Size size) {
    State.plan->world->configure(configuration);
    if (!shotStart(size.width, size.height)) return fail("start-up failed");
    State.out.restarts++;
    State.dragExpected = false;
    State.shift = State.ctrl = false; // the platform forgot the held keys
    State.heldKeys = 0;
    State.bigActionsLeft = -1;
    State.lastTitle = memoryRecord().title;
    State.presentsSeen = memoryRecord().presents;
    markPadding();
    checkState(WindowMessage{MsgNone, 0, 0, 0});
}

// The heap in use just after a start in the first configuration: what start-up and the program's
// lasting state hold, and nothing that a message left behind. The sector cache, a bounded store
// that searches fill, is emptied first.
size_t heapAfterFreshStart() {
    restart(SavesBitmapFonts, Size{640, 480});
    // The sector cache and the star map's kept sectors are bounded, and hold what the last
    // views needed: they are let go, so that only what piles up is counted.
    clearSectorCache();
    forgetMapSectors();
    return heapBytesInUse();
}

void note(const WindowMessage& m, int32_t screen) {
    State.trace[State.out.messages % TraceLength] = TraceEntry{State.out.messages, screen, m};
    if (screen >= 0 && screen < 10) State.out.screenMessages[screen]++;
    State.out.messages++;
}

// Hands a message from the queue to the window procedure and checks what it left.
void deliver(const WindowMessage& m) {
    const MemoryRecord& r = memoryRecord();
    if (m.kind == MsgQuit) {
        if (!r.windowDestroyed) return fail("quit while the window still exists");
        auto c = static_cast<SoakConfiguration>(State.random.below(ConfigurationCount));
        return restart(c, smallSize());
    }
    // The desktop drops what was meant for a window that is gone.
    if (r.windowDestroyed && m.kind != MsgDestroy) return;
    Snapshot before = takeSnapshot();
    note(m, before.screen);
    windowProcedure(m);
    if (m.kind == MsgRightDown)
        State.dragExpected = before.screen != StartMenu; // every other screen drags
    if (m.kind == MsgRightUp) State.dragExpected = false;
    checkMessage(m, before);
    checkState(m);
}

} // namespace

void pump() {
    WindowMessage m;
    while (!failed() && platformGetMessage(&m)) deliver(m);
}

void tick() {
    memoryAdvanceClock(10);
    if (memoryRecord().windowDestroyed || !applicationActive) return;
    WindowMessage m{MsgTick, 0, 0, 0};
    Snapshot before = takeSnapshot();
    note(m, before.screen);
    mainLoopTick();
    checkMessage(m, before);
    checkState(m);
}

} // namespace soak

SoakOutcome runSoak(const SoakPlan& plan) {
    using namespace soak;
    State = SoakState{};
    State.plan = &plan;
    State.random = Random{plan.seed};
    char previous[4096];
    if (!getcwd(previous, sizeof previous) || chdir(plan.world->program.path.c_str()) != 0) {
        State.out.failure = "cannot work in the program folder";
        return State.out;
    }
    {
        CrashReport report;
        restart(SavesBitmapFonts, Size{640, 480});
        prelude();
        bool measured = false;
        while (!failed() && State.out.messages < plan.messages) {
            if (plan.warmUp > 0 && !measured && State.out.messages >= plan.warmUp) {
                State.out.heapAfterWarmUp = heapAfterFreshStart();
                measured = true;
            }
            burst();
        }
        if (!failed() && plan.warmUp > 0) State.out.heapAtEnd = heapAfterFreshStart();
    }
    if (chdir(previous) != 0 && !failed()) State.out.failure = "cannot return to the folder";
    return State.out;
}
