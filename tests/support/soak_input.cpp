// The soak's input: random but valid messages as a user and a desktop make them. Keys of every
// kind with and without Shift and Ctrl, characters and the status-line entry, clicks on the
// hotspots of the frame shown and anywhere, right-button drags, the wheel, ticks and timers,
// resizes from nothing to 4096 x 2160, dropped files, activation, a close now and then.
#include "support/soak_run.h"

#include "app/entry.h"
#include "app/shell.h"
#include "base/viewstate.h"
#include "gfx/framebuffer.h"
#include "gfx/primitives.h"
#include "platform/i_memory.h"

namespace soak {

namespace {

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

int32_t clientWidth() {
    return Frame.width;
}

int32_t clientHeight() {
    return Frame.height;
}

bool minimised() {
    return !frameReady();
}

void randomPoint(int32_t* x, int32_t* y) {
    *x = State.random.below(clientWidth());
    *y = State.random.below(clientHeight());
}

// A point of a random hotspot of the last frame, inside the window; false when none.
bool hotspotPoint(int32_t* x, int32_t* y) {
    if (HotspotCount <= 0 || minimised()) return false;
    const Hotspot& h = Hotspots[State.random.below(HotspotCount)];
    int32_t left = h.left > 0 ? h.left : 0, top = h.top > 0 ? h.top : 0;
    int32_t right = h.right < clientWidth() ? h.right : clientWidth();
    int32_t bottom = h.bottom < clientHeight() ? h.bottom : clientHeight();
    if (left >= right || top >= bottom) return false;
    *x = State.random.between(left, right - 1);
    *y = State.random.between(top, bottom - 1);
    return true;
}

// The middle of the star map's sector label (a click there starts a New Sector entry).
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

void moveTo(int32_t x, int32_t y) {
    memorySetCursorPosition(x, y);
    post(MsgMouseMove, 0, x, y);
}

void click(int32_t x, int32_t y) {
    moveTo(x, y);
    post(MsgLeftDown, 0, x, y);
    post(MsgLeftUp, 0, x, y);
}

int32_t characterOf(int32_t key, bool shift, bool ctrl) {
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
bool tooFarOut(int64_t width, int64_t height, int64_t sectors = 2000) {
    int64_t d = View.mapDistance;
    return width * height * d * d > sectors * 65536 * 65536;
}

void pressKey(int32_t key, int32_t repeats) {
    int32_t c = characterOf(key, State.shift, State.ctrl);
    for (int32_t i = 0; i < repeats; i++) {
        post(MsgKeyDown, key, i > 0 ? 1 : 0); // the later ones are the key's auto-repeat
        if (c) post(MsgChar, c);
    }
    post(MsgKeyUp, key);
}

void typeText(const char* text) {
    for (const char* p = text; *p; p++) post(MsgChar, static_cast<unsigned char>(*p));
}

int32_t chooseKey() {
    if (View.screen == StartMenu && State.random.chance(400))
        return State.random.pick(StartMenuKeys);
    int32_t key =
        State.random.chance(750) ? State.random.pick(KnownKeys) : State.random.pick(OtherKeys);
    // Escape on the star map ends the program: let it through only now and then.
    if (key == KeyEscape && View.screen == StarMap && !Entry.active &&
        !State.random.chance(State.plan->quitChance))
        key = 'H';
    // Far out the map draws ever more sectors; the wheel and keys mostly come back in.
    if (key == KeyPadMinus && tooFarOut(Frame.width, Frame.height) && State.random.chance(800))
        key = KeyPadPlus;
    return key;
}

void resizeTo(const Size& s) {
    if (tooFarOut(s.width, s.height, 4000)) return memoryResize(40, 30); // not to wait
    memoryResize(s.width, s.height);
}

void actKey() {
    int32_t key = chooseKey();
    int32_t form = State.random.below(100);
    if (form < 82) {
        pressKey(key, 1);
    } else if (form < 90) {
        pressKey(key, State.random.between(2, 6)); // held long enough to repeat
    } else if (form < 97 && State.heldKeys < 4) {
        State.heldKeyList[State.heldKeys++] = key; // held down for a while; released later
        post(MsgKeyDown, key);
    } else {
        post(MsgKeyUp, key); // pressed before the window had the keyboard
    }
}

void actHeldKeyUp() {
    if (State.heldKeys == 0) return actKey();
    int32_t i = State.random.below(State.heldKeys);
    int32_t key = State.heldKeyList[i];
    State.heldKeyList[i] = State.heldKeyList[--State.heldKeys];
    if (State.random.chance(500)) post(MsgKeyDown, key, 1); // one more repeat first
    post(MsgKeyUp, key);
}

void actCharacter() {
    int32_t kind = State.random.below(10);
    static const int32_t controls[] = {8, 9, 10, 13, 27, 1, 31, 127};
    int32_t c = kind < 6   ? State.random.between(32, 126)
                : kind < 8 ? State.random.pick(controls)
                           : State.random.between(128, 255);
    post(MsgChar, c);
}

// The status line's entry: started by F, R or a click on the sector label, then given text.
void actEntry() {
    if (!Entry.active && View.screen == StarMap) {
        int32_t how = State.random.below(10);
        int32_t x, y;
        if (how < 3 && labelPoint(&x, &y)) {
            click(x, y);
        } else {
            pressKey(how < 7 ? 'F' : 'R', 1);
        }
    }
    typeText(State.random.pick(EntryTexts));
    int32_t end = State.random.below(100);
    if (end < 60)
        post(MsgChar, 13);
    else if (end < 80)
        post(MsgChar, 27);
    else if (end < 85)
        post(MsgChar, 10);
}

// A key with Shift or Ctrl held just for it; on the map mostly the trade centre's C.
void actChord() {
    bool* flag = State.random.chance(500) ? &State.shift : &State.ctrl;
    int32_t modifier = flag == &State.shift ? KeyShift : KeyControl;
    bool wasHeld = *flag;
    if (!wasHeld) {
        *flag = true;
        memorySetKeyHeld(modifier, true);
        post(MsgKeyDown, modifier);
    }
    pressKey(View.screen == StarMap && State.random.chance(500) ? 'C' : chooseKey(), 1);
    if (!wasHeld) {
        post(MsgKeyUp, modifier);
        pump(); // the key is handled while the modifier is still held
        *flag = false;
        memorySetKeyHeld(modifier, false);
    }
}

void actClickHotspot() {
    pump(); // the hotspots of the frame now shown
    if (failed() || minimised()) return;
    int32_t x, y;
    if (!hotspotPoint(&x, &y)) randomPoint(&x, &y);
    State.out.hotspotClicks++;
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
    post(State.random.chance(500) ? MsgLeftDown : MsgLeftUp, 0, x, y);
}

void actMove() {
    int32_t x, y;
    if (State.rightHeld) {
        // Captured: the mouse reports positions beyond the window too.
        x = State.random.between(-300, clientWidth() + 300);
        y = State.random.between(-300, clientHeight() + 300);
    } else if (minimised()) {
        return;
    } else if (!State.random.chance(500) || !hotspotPoint(&x, &y)) {
        randomPoint(&x, &y);
    }
    moveTo(x, y);
}

// Right-button drags: down, a few moves (now and then with other input between), up.
void actDrag() {
    int32_t x, y;
    platformCursorPosition(&x, &y);
    if (!State.rightHeld) {
        if (minimised()) return;
        randomPoint(&x, &y);
        moveTo(x, y);
        post(MsgRightDown, 0, x, y);
        State.rightHeld = true;
    }
    int32_t moves = State.random.between(1, 8);
    for (int32_t i = 0; i < moves; i++) {
        x += State.random.between(-60, 60);
        y += State.random.between(-60, 60);
        moveTo(x, y);
    }
    if (State.random.chance(650)) {
        post(MsgRightUp, 0, x, y);
        State.rightHeld = false;
    }
}

// Many notches one way, each handled before the next; in a small window (whose frames are
// cheap) far enough out that a held arrow moves the map by more than a sector a tick.
void spinWheel(int32_t x, int32_t y) {
    bool small = static_cast<int64_t>(Frame.width) * Frame.height <= 4800;
    int32_t notches = small ? State.random.between(30, 400) : State.random.between(5, 60);
    int32_t delta = State.random.chance(small ? 800 : 500) ? 120 : -120;
    for (int32_t i = 0; i < notches && !failed(); i++) {
        if (delta > 0 && View.screen == StarMap && tooFarOut(Frame.width, Frame.height)) break;
        post(MsgWheel, delta, x, y);
        pump();
    }
}

void actWheel() {
    static const int32_t deltas[] = {120, -120, 120, -120, 240, -240, 480, -480,
                                     1,   -1,   60,  -60,  119, -119, 0};
    int32_t x, y;
    platformCursorPosition(&x, &y);
    if (State.random.chance(60)) return spinWheel(x, y);
    int32_t delta = State.random.pick(deltas);
    if (delta >= 0 && View.screen == StarMap && tooFarOut(Frame.width, Frame.height) &&
        State.random.chance(800))
        delta = -120;
    post(MsgWheel, delta, x, y);
}

void actModifier() {
    bool* flag = State.random.chance(600) ? &State.shift : &State.ctrl;
    int32_t key = flag == &State.shift ? KeyShift : KeyControl;
    *flag = !*flag;
    memorySetKeyHeld(key, *flag);
    post(*flag ? MsgKeyDown : MsgKeyUp, key);
}

void actResize() {
    int32_t kind = State.random.below(100);
    if (kind < 70) {
        resizeTo(State.random.pick(SmallSizes));
    } else if (kind < 85) {
        resizeTo(State.random.pick(MediumSizes));
    } else if (kind < 93) {
        resizeTo(State.random.pick(EmptySizes));
    } else {
        // A large window for a few actions only: its frames are what costs time.
        resizeTo(State.random.pick(BigSizes));
        State.bigActionsLeft = State.random.between(1, 4);
    }
}

void actDrop() {
    const auto& paths = State.plan->world->droppedPaths;
    memoryDropFile(
        paths[static_cast<size_t>(State.random.below(static_cast<int32_t>(paths.size())))].c_str());
}

void actActivate() {
    bool app = !applicationActive || State.random.chance(500);
    int32_t code = !applicationActive ? 1 : State.random.below(2);
    post(app ? MsgActivateApp : MsgActivate, code);
}

void actTicks() {
    int32_t n = State.random.between(1, 4);
    bool idle = State.random.chance(100); // nothing else comes: a paint after every tick
    for (int32_t i = 0; i < n && !failed(); i++) {
        tick();
        if (idle) pump();
    }
}

void act(int32_t action) {
    switch (action) {
    case ActTicks: actTicks(); break;
    case ActClock: memoryAdvanceClock(static_cast<uint32_t>(State.random.between(1, 40))); break;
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
        post(MsgTimer, State.random.chance(500) ? TimerId : State.random.below(9000));
        break;
    case ActClose: post(MsgClose); break;
    case ActChord: actChord(); break;
    // Another program holds the clipboard now and then.
    case ActClipboard: memorySetClipboardBusy(State.random.chance(500)); break;
    default: break;
    }
}

int32_t chooseAction() {
    // The save-game list is left by a click on a save game more often than by chance.
    if (View.screen == SaveGameList && State.random.chance(300)) return ActClickHotspot;
    int32_t total = 0;
    for (int32_t weight : ActionWeights) total += weight;
    int32_t r = State.random.below(total);
    for (int32_t a = 0; a < ActionCount; a++) {
        if (r < ActionWeights[a]) return a;
        r -= ActionWeights[a];
    }
    return ActTicks;
}

} // namespace

Size smallSize() {
    return State.random.pick(SmallSizes);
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
    int32_t n = State.random.chance(700) ? 1 : State.random.between(2, 12);
    for (int32_t i = 0; i < n && !failed(); i++) {
        act(chooseAction());
        if (State.bigActionsLeft > 0 && --State.bigActionsLeft == 0) {
            resizeTo(State.random.pick(SmallSizes));
            State.bigActionsLeft = -1;
        }
    }
    pump();
}

} // namespace soak
