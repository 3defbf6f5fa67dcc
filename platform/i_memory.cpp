// The in-memory backend: the window is state, the clock is simulated, and whatever the program
// shows is recorded for tests and headless shots.
#include "platform/i_memory.h"

#include <cstring>
#include <deque>
#include <map>

namespace {

// Both times are on the simulated clock: `due` is the absolute millisecond at which the timer next
// fires, and `period` is how far `due` moves on after each firing.
struct Timer {
    int period;
    uint32_t due;
};

// All the simulated desktop's state in one place; memoryReset replaces it with a fresh copy.
struct MemoryPlatform {
    MemoryRecord record;
    std::deque<WindowMessage> queue;
    std::map<int, Timer> timers;
    std::map<int, bool> keys;
    uint32_t clock = 0;
    int screenWidth = 1024, screenHeight = 768;
    int clientWidth = 0, clientHeight = 0;
    int cursorX = 0, cursorY = 0;
    bool failWindow = false;
    bool clipboardBusy = false;
    std::string dropped;
};

MemoryPlatform& state() {
    static MemoryPlatform s;
    return s;
}

void post(MessageKind kind, int32_t code = 0, int32_t x = 0, int32_t y = 0) {
    state().queue.push_back(WindowMessage{kind, code, x, y});
}

} // namespace

// ---- Test controls -------------------------------------------------------------------------

void memoryReset(int screenWidth, int screenHeight) {
    // The failure flag survives the reset, so memoryFailWindowCreation may be called before or
    // after memoryReset.
    bool fail = state().failWindow;
    state() = MemoryPlatform();
    state().failWindow = fail;
    state().screenWidth = screenWidth;
    state().screenHeight = screenHeight;
}

void memoryPost(const WindowMessage& message) {
    state().queue.push_back(message);
}

void memoryResize(int width, int height) {
    state().clientWidth = width;
    state().clientHeight = height;
    post(MsgSize, 0, width, height);
    // A shown window then gets a MsgPaint once the queue holds nothing else, as after a real
    // resize.
    state().record.repaintPending = true;
}

// Fires every timer due up to and including `end`, earliest first; a short period fires several
// times in one step. Example: clock 0, period 30, advance 100 fires at 30, 60 and 90, leaves due
// at 120, and ends with the clock at 100.
void memoryAdvanceClock(uint32_t milliseconds) {
    MemoryPlatform& s = state();
    uint32_t end = s.clock + milliseconds;
    for (;;) {
        // The earliest due timer within the step fires first.
        int first = -1;
        uint32_t firstDue = 0;
        for (auto& [id, timer] : s.timers) {
            // The comparisons use signed differences, so ordering still holds when the 32-bit
            // clock wraps; a timer due exactly at `end` fires. On equal due times the lower id
            // wins, since the map iterates in ascending order and the test is strict.
            if (static_cast<int32_t>(timer.due - end) <= 0 &&
                (first < 0 || static_cast<int32_t>(timer.due - firstDue) < 0)) {
                first = id;
                firstDue = timer.due;
            }
        }
        if (first < 0) break;
        s.clock = firstDue;
        // Because the period is at least 1, `due` always moves past `firstDue` and the loop ends.
        s.timers[first].due += static_cast<uint32_t>(s.timers[first].period);
        post(MsgTimer, first);
    }
    s.clock = end;
}

void memorySetKeyHeld(int virtualKey, bool held) {
    state().keys[virtualKey] = held;
}

void memorySetCursorPosition(int x, int y) {
    state().cursorX = x;
    state().cursorY = y;
}

void memoryDropFile(const char* path) {
    state().dropped = path;
    post(MsgDropFiles);
}

void memorySetClipboardBusy(bool busy) {
    state().clipboardBusy = busy;
}

const MemoryRecord& memoryRecord() {
    return state().record;
}

void memoryFailWindowCreation(bool fail) {
    state().failWindow = fail;
}

// ---- Window -----------------------------------------------------------------------------------

bool platformCreateWindow(int clientWidth, int clientHeight, const char* title) {
    MemoryPlatform& s = state();
    if (s.failWindow) return false;
    s.record.windowCreated = true;
    s.record.title = title;
    s.clientWidth = clientWidth;
    s.clientHeight = clientHeight;
    // Centred with integer division: a 640-pixel client on a 1024-pixel screen gets x = 512 - 320
    // = 192.
    s.record.windowX = s.screenWidth / 2 - clientWidth / 2;
    s.record.windowY = s.screenHeight / 2 - clientHeight / 2;
    return true;
}

void platformShowWindow() {
    state().record.windowShown = true;
}

void platformDestroyWindow() {
    // A second call does nothing, so at most one MsgDestroy is queued.
    if (state().record.windowDestroyed) return;
    state().record.windowDestroyed = true;
    // The window's timers end with it.
    while (!state().timers.empty()) platformStopTimer(state().timers.begin()->first);
    post(MsgDestroy);
}

void platformSetTitle(const char* title) {
    state().record.title = title;
}

void platformSetWindowIcon(int width, int height, const uint8_t*, const uint8_t*) {
    state().record.iconWidth = width;
    state().record.iconHeight = height;
}

// The simulated window has no pixels of its own: the scale is only recorded.
void platformSetPixelScale(int factor) {
    // Any factor below 1 is recorded as 1.
    state().record.pixelScale = factor < 1 ? 1 : factor;
}

int platformLargestPixelScale(int width, int height) {
    if (width < 1 || height < 1) return 1;
    // Example: a 1024 x 768 screen and 320 x 200 frame pixels give across 3 and down 3, so 3; a
    // frame larger than the screen gives 1.
    int across = state().screenWidth / width, down = state().screenHeight / height;
    int factor = across < down ? across : down;
    return factor < 1 ? 1 : factor;
}

void platformScreenSize(int* width, int* height) {
    *width = state().screenWidth;
    *height = state().screenHeight;
}

void platformClientSize(int* width, int* height) {
    *width = state().clientWidth;
    *height = state().clientHeight;
}

void platformPresent(const uint8_t* pixels, int width, int height, int pitch,
                     const PaletteColour palette[256]) {
    MemoryRecord& r = state().record;
    r.presents++;
    r.frameWidth = width;
    r.frameHeight = height;
    // The frame is stored without padding: each row copies `width` bytes from a source row that
    // starts `pitch` bytes after the previous one.
    r.frame.resize(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; y++)
        std::memcpy(&r.frame[static_cast<size_t>(y) * width],
                    pixels + static_cast<size_t>(y) * pitch, width);
    std::memcpy(r.palette, palette, sizeof r.palette);
    // Presenting also satisfies any outstanding paint request, so no MsgPaint follows for it.
    r.repaintPending = false;
}

void platformRequestRepaint() {
    state().record.repaintPending = true;
}

// ---- Queue, timers, clock ----------------------------------------------------------------------

namespace {

// A paint is due for a shown window that still exists.
bool paintDue() {
    const MemoryRecord& r = state().record;
    // Before platformShowWindow or after destruction, a request stays pending but is not
    // delivered.
    return r.repaintPending && r.windowShown && !r.windowDestroyed;
}

} // namespace

bool platformPeekMessage() {
    return !state().queue.empty() || paintDue();
}

// Queued messages always come before a paint, and the paint here always has code 0.
bool platformGetMessage(WindowMessage* out) {
    MemoryPlatform& s = state();
    if (!s.queue.empty()) {
        *out = s.queue.front();
        s.queue.pop_front();
        return true;
    }
    if (paintDue()) {
        // Clearing the flag merges every request made since the last delivered paint into this
        // one.
        s.record.repaintPending = false;
        *out = WindowMessage{MsgPaint, 0, 0, 0};
        return true;
    }
    return false;
}

void platformWaitMessage(int timeoutMs) {
    // Simulated time passes while nothing is queued; without a limit nothing could ever come.
    if (!platformPeekMessage() && timeoutMs > 0)
        memoryAdvanceClock(static_cast<uint32_t>(timeoutMs));
}

void platformPostQuit(int exitCode) {
    post(MsgQuit, exitCode);
}

void platformStartTimer(int id, int periodMs) {
    if (periodMs < 1) periodMs = 1;
    // Starting an id that already runs replaces its period and due time; its waiting messages stay
    // queued.
    state().timers[id] = Timer{periodMs, state().clock + static_cast<uint32_t>(periodMs)};
}

void platformStopTimer(int id) {
    MemoryPlatform& s = state();
    s.timers.erase(id);
    // A stopped timer's waiting messages go too, as a desktop removes them.
    for (auto q = s.queue.begin(); q != s.queue.end();)
        q = q->kind == MsgTimer && q->code == id ? s.queue.erase(q) : q + 1;
}

uint32_t platformMilliseconds() {
    return state().clock;
}

// ---- Input state --------------------------------------------------------------------------------

bool platformKeyHeld(int virtualKey) {
    auto it = state().keys.find(virtualKey);
    // A key never set reads as not held.
    return it != state().keys.end() && it->second;
}

void platformCursorPosition(int* x, int* y) {
    *x = state().cursorX;
    *y = state().cursorY;
}

void platformSetCursor(CursorShape shape) {
    state().record.cursor = shape;
}

void platformCaptureMouse(bool capture) {
    state().record.captured = capture;
}

// ---- Dialogs, clipboard, drops ------------------------------------------------------------------

void platformMessageBox(const char* caption, const char* text) {
    state().record.captions.push_back(caption);
    state().record.messageBoxes.push_back(text);
}

bool platformSetClipboardText(const char* text) {
    // A busy clipboard records nothing.
    if (state().clipboardBusy) return false;
    state().record.clipboard.push_back(text);
    return true;
}

void platformAcceptDroppedFiles() {
    state().record.acceptsDroppedFiles = true;
}

bool platformDroppedFile(char* out, size_t size) {
    const std::string& name = state().dropped;
    // With no drop, or a size of 0, nothing is written. The name is cut to size - 1 bytes (size 4
    // with "abcdef" gives "abc") and then cleared, so each drop is given only once.
    if (name.empty() || size == 0) return false;
    size_t n = name.size() < size - 1 ? name.size() : size - 1;
    std::memcpy(out, name.data(), n);
    out[n] = 0;
    state().dropped.clear();
    return true;
}
