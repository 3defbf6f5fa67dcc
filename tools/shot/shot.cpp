/*
 * Drives the window program without a window: shotStart resets the in-memory platform and runs
 * start-up, then each script line becomes window messages posted to the in-memory queue and
 * dispatched at once, or ticks that advance the simulated clock. One running flag is shared by all
 * of these. It is cleared when start-up fails or dispatch reports that the program quit, and from
 * then on events and ticks do nothing. frameRgb turns the last recorded palette-indexed frame into
 * RGB for the PNG writer and the tests. shotStart must come first, because it resets the platform
 * state that everything else reads.
 */
#include "tools/shot/shot.h"

#include "app/shell.h"
#include "galaxy/workpool.h"
#include "platform/i_memory.h"

#include <cctype>
#include <cstdlib>
#include <sstream>
#include <vector>

namespace {

// False until start-up succeeds; once cleared by a quit, only shotStart sets it again.
bool running = false;

// A false return from dispatchPendingMessages means the program quit; the exit code it gives back
// is not used.
void dispatch() {
    int code = 0;
    if (running && !dispatchPendingMessages(&code)) running = false;
}

void post(MessageKind kind, int32_t code = 0, int32_t x = 0, int32_t y = 0) {
    memoryPost(WindowMessage{kind, code, x, y});
}

void tick(int n) {
    for (int i = 0; i < n && running; i++) {
        // Waiting first keeps a tick's result the same however long background work takes on the
        // host.
        waitForBackgroundTasks(); // a search takes no simulated time
        // Each tick adds 10 to the simulated clock, so shotStart's 20 ticks add 200.
        memoryAdvanceClock(10);
        mainLoopTick();
        dispatch();
    }
}

struct KeyName {
    const char* name;
    int32_t key;
    int32_t character; // 0: the key makes no character
};

// Named keys for names longer than one character; a character of 0 means no MsgChar is posted.
const KeyName KeyNames[] = {
    {"space", KeySpace, ' '},
    {"enter", KeyEnter, 13},
    {"escape", KeyEscape, 27},
    {"backspace", KeyBackspace, 8},
    {"tab", KeyTab, 9},
    {"left", KeyLeft, 0},
    {"right", KeyRight, 0},
    {"up", KeyUp, 0},
    {"down", KeyDown, 0},
    {"pageup", KeyPageUp, 0},
    {"pagedown", KeyPageDown, 0},
    {"home", KeyHome, 0},
    {"f1", KeyF1, 0},
    {"kp_plus", KeyPadPlus, '+'},
    {"kp_minus", KeyPadMinus, '-'},
    {"plus", KeyPlus, '+'},
    {"minus", KeyMinus, '-'},
    {"[", KeyBracketLeft, '['},
    {"]", KeyBracketRight, ']'},
};

bool lookUpKey(const std::string& name, int32_t* key, int32_t* character) {
    // Letters and digits use their upper-case form as the key code; a letter's character follows
    // the held modifiers: with control, 'a' gives 'A' & 0x1F = 1, with shift 'A', otherwise 'a'. A
    // digit gives itself whatever is held.
    if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0]))) {
        char c = name[0];
        *key = std::toupper(static_cast<unsigned char>(c));
        if (std::isdigit(static_cast<unsigned char>(c))) {
            *character = c;
        } else if (platformKeyHeld(KeyControl)) {
            *character = *key & 0x1F;
        } else {
            *character = platformKeyHeld(KeyShift) ? *key : std::tolower(*key);
        }
        return true;
    }
    for (const KeyName& k : KeyNames) {
        if (name == k.name) {
            *key = k.key;
            *character = k.character;
            return true;
        }
    }
    return false;
}

// Exactly count integers and nothing after them: "click 1 2 3" fails.
bool readInts(std::istringstream& in, int count, int* out) {
    for (int i = 0; i < count; i++)
        if (!(in >> out[i])) return false;
    std::string rest;
    return !(in >> rest);
}

void moveTo(int x, int y) {
    // The cursor is set before the move is posted, so platformCursorPosition agrees with the
    // message.
    memorySetCursorPosition(x, y);
    post(MsgMouseMove, 0, x, y);
    dispatch();
}

} // namespace

bool shotStart(int width, int height) {
    memoryReset();
    running = startUp();
    if (!running) return false;
    // 640x480 needs no resize; any other size is posted and dispatched before the ticks.
    if (width != 640 || height != 480) {
        memoryResize(width, height);
        dispatch();
    }
    tick(20);
    return running;
}

bool shotRunning() {
    return running;
}

bool shotRunLine(const std::string& line, std::string* error) {
    std::istringstream in(line);
    std::string verb;
    // Blank lines and # comments are accepted, and once the program has quit every line is
    // accepted unread.
    if (!(in >> verb) || verb[0] == '#') return true;
    if (!running) return true;
    int v[4];
    if (verb == "key" || verb == "down" || verb == "up") {
        std::string name, rest;
        int32_t key, character;
        if (!(in >> name) || (in >> rest) || !lookUpKey(name, &key, &character)) {
            *error = "unknown key: " + line;
            return false;
        }
        // "key" posts down, character and up; "down" posts only the key-down, "up" only the
        // key-up, and neither posts a character.
        if (verb != "up") post(MsgKeyDown, key);
        if (verb == "key" && character) post(MsgChar, character);
        if (verb != "down") post(MsgKeyUp, key);
        dispatch();
    } else if (verb == "repeat") {
        // A key held down: its auto-repeated key-downs, each with its character.
        std::string name;
        int32_t key, character;
        if (!(in >> name) || !lookUpKey(name, &key, &character) || !readInts(in, 1, v) || v[0] < 0)
            return *error = "repeat NAME N: " + line, false;
        for (int i = 0; i < v[0] && running; i++) {
            post(MsgKeyDown, key, 1);
            if (character) post(MsgChar, character);
            dispatch();
        }
    } else if (verb == "text") {
        // The verb is the first token, so find lands on it; only one following space is dropped:
        // "text  ab" sends ' ', 'a' and 'b'.
        size_t at = line.find("text") + 4;
        if (at < line.size() && line[at] == ' ') at++;
        for (size_t i = at; i < line.size(); i++)
            post(MsgChar, static_cast<unsigned char>(line[i]));
        dispatch();
    } else if (verb == "hold" || verb == "release") {
        std::string which;
        in >> which;
        // Any other word, or none, leaves key at 0 and fails.
        int32_t key = which == "shift"  ? KeyShift
                      : which == "ctrl" ? KeyControl
                      : which == "alt"  ? KeyAlt
                                        : 0;
        if (!key) {
            *error = "hold and release take shift, ctrl or alt: " + line;
            return false;
        }
        // Only the held state changes; nothing is posted, but later key lines pick their
        // characters from it.
        memorySetKeyHeld(key, verb == "hold");
    } else if (verb == "move") {
        if (!readInts(in, 2, v)) return *error = "move X Y: " + line, false;
        moveTo(v[0], v[1]);
    } else if (verb == "click") {
        if (!readInts(in, 2, v)) return *error = "click X Y: " + line, false;
        moveTo(v[0], v[1]);
        post(MsgLeftDown, 0, v[0], v[1]);
        post(MsgLeftUp, 0, v[0], v[1]);
        dispatch();
    } else if (verb == "drag") {
        if (!readInts(in, 4, v)) return *error = "drag X0 Y0 X1 Y1: " + line, false;
        int x = v[0], y = v[1];
        moveTo(x, y);
        post(MsgRightDown, 0, x, y);
        dispatch();
        // Each step moves at most 8 on each axis: from (0,0) to (20,3) the moves are (8,3), (16,3)
        // and (20,3).
        while (x != v[2] || y != v[3]) {
            int dx = v[2] - x, dy = v[3] - y;
            x += dx > 8 ? 8 : dx < -8 ? -8 : dx;
            y += dy > 8 ? 8 : dy < -8 ? -8 : dy;
            moveTo(x, y);
        }
        post(MsgRightUp, 0, x, y);
        dispatch();
    } else if (verb == "wheel") {
        if (!readInts(in, 1, v)) return *error = "wheel N: " + line, false;
        int x, y;
        // The wheel turns at the cursor's current position, set by the last move, click or drag.
        platformCursorPosition(&x, &y);
        post(MsgWheel, v[0], x, y);
        dispatch();
    } else if (verb == "tick") {
        if (!readInts(in, 1, v) || v[0] < 0) return *error = "tick N: " + line, false;
        tick(v[0]);
    } else if (verb == "resize") {
        if (!readInts(in, 2, v) || v[0] < 0 || v[1] < 0)
            return *error = "resize W H: " + line, false;
        memoryResize(v[0], v[1]);
        dispatch();
    } else if (verb == "drop") {
        std::string path;
        // The rest of the line after leading spaces is the path, so it may contain spaces.
        std::getline(in >> std::ws, path);
        memoryDropFile(path.c_str());
        dispatch();
    } else {
        *error = "unknown event: " + line;
        return false;
    }
    return true;
}

bool shotRunScript(const std::string& script, std::string* error) {
    std::istringstream in(script);
    std::string line;
    while (std::getline(in, line)) {
        // Removing a trailing carriage return makes scripts with CRLF line ends run the same.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!shotRunLine(line, error)) return false;
    }
    return true;
}

std::string frameRgb(int* width, int* height) {
    const MemoryRecord& r = memoryRecord();
    *width = r.frameWidth;
    *height = r.frameHeight;
    // Each frame byte indexes the palette and becomes three bytes, red, green and blue, in pixel
    // order.
    std::string rgb(r.frame.size() * 3, '\0');
    for (size_t i = 0; i < r.frame.size(); i++) {
        const PaletteColour& c = r.palette[r.frame[i]];
        rgb[3 * i] = static_cast<char>(c.red);
        rgb[3 * i + 1] = static_cast<char>(c.green);
        rgb[3 * i + 2] = static_cast<char>(c.blue);
    }
    return rgb;
}
