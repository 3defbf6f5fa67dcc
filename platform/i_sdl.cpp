// The real window, on SDL2. SDL's events are translated into the window messages of
// i_platform.h and kept in a queue of our own, so that a paint can wait until nothing else is
// waiting and a key's character can follow its key-down the way a desktop delivers them.
#include "platform/i_platform.h"
#include "platform/i_x11.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <string>

namespace {

// ---- Text: the program's 8-bit characters (Latin-1) and the desktop's UTF-8 ---------------------

std::string latin1ToUtf8(const char* text) {
    std::string out;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; p++) {
        if (*p < 0x80) {
            out += static_cast<char>(*p);
        } else {
            out += static_cast<char>(0xC0 | (*p >> 6));
            out += static_cast<char>(0x80 | (*p & 0x3F));
        }
    }
    return out;
}

// Calls take(c) for each character of UTF-8 text that is a printable Latin-1 character; control
// characters and characters beyond Latin-1 are dropped.
template <typename Take>
void eachLatin1Character(const char* utf8, Take take) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(utf8);
    while (*p) {
        uint32_t code = *p++;
        int extra = code < 0xC0 ? 0 : code < 0xE0 ? 1 : code < 0xF0 ? 2 : 3;
        if (code >= 0x80 && !extra) continue; // a stray continuation byte
        code &= 0x7F >> extra;
        int read = 0;
        for (; read < extra && (*p & 0xC0) == 0x80; read++, p++) code = (code << 6) | (*p & 0x3F);
        if (read < extra) continue; // a cut sequence
        if ((code >= 0x20 && code < 0x7F) || (code >= 0xA0 && code <= 0xFF))
            take(static_cast<uint8_t>(code));
    }
}

// ---- State --------------------------------------------------------------------------------------

// A message with the Shift, Ctrl and Alt state of the moment it was made: platformKeyHeld answers
// for the message being handled, not for keys pressed since.
struct QueuedMessage {
    WindowMessage message;
    uint16_t modifiers;
};

struct SdlPlatform {
    bool ready = false; // SDL initialised
    Uint32 timerEvent = 0;
    SDL_Window* window = nullptr;
    std::deque<QueuedMessage> queue;
    bool paintPending = false;
    bool pictureLost = true; // the window does not show the last presented frame
    bool minimised = false;
    bool active = false;
    int reportedWidth = 0, reportedHeight = 0;         // the client size the last MsgSize told
    uint16_t modifiers = 0;                            // at the latest translated key event
    uint16_t heldModifiers = 0;                        // at the latest delivered message
    int mouseX = 0, mouseY = 0;                        // at the latest translated mouse event
    int scale = 1;                                     // window pixels per frame pixel, each way
    SDL_Scancode fullscreenKey = SDL_SCANCODE_UNKNOWN; // switched the screen; its release too
    // The whole screen made by hand (no window manager to ask), and the window it replaced.
    bool fullscreenByHand = false;
    SDL_Rect windowed = {0, 0, 0, 0};
    std::map<int, SDL_TimerID> timers;
    SDL_Cursor* cursors[3] = {};
    // The frame surface wraps the program's pixels; it is made anew when they move.
    SDL_Surface* frame = nullptr;
    const uint8_t* framePixels = nullptr;
    int frameWidth = 0, frameHeight = 0, framePitch = 0;
    PaletteColour framePalette[256] = {};
    // At a pixel scale above 1: the frame in the window's pixel format, before it is enlarged.
    SDL_Surface* converted = nullptr;
    bool acceptDrops = false;
    bool dropTaken = false; // the current drop already named its first file
    std::string dropped;
};

SdlPlatform state;

const auto ProcessStart = std::chrono::steady_clock::now();

void post(MessageKind kind, int32_t code = 0, int32_t x = 0, int32_t y = 0) {
    state.queue.push_back(QueuedMessage{WindowMessage{kind, code, x, y}, state.modifiers});
}

// The window's class (WM_CLASS on X11, the application id on Wayland): the name of the menu
// entry, so that a desktop groups the window under the entry and shows its icon.
constexpr const char* WindowClass = "vantor-orbwick";

const char* displayName(const char* variable) {
    const char* value = std::getenv(variable);
    return value ? value : "(not set)";
}

// Only the drivers that show a window on a desktop: others (offscreen, a framebuffer console)
// would let the program run where nobody sees it and nothing can end it. X11 first, as SDL
// itself prefers; a user who asks for Wayland (SDL_VIDEODRIVER=wayland) gets it first. Wayland
// is tried only where a session named its display (the library complains on stderr otherwise).
bool openVideo() {
    const char* wanted = std::getenv("SDL_VIDEODRIVER");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    bool waylandFirst = wanted && std::strcmp(wanted, "wayland") == 0;
    const char* drivers[] = {waylandFirst ? "wayland" : "x11", waylandFirst ? "x11" : "wayland"};
    for (const char* driver : drivers) {
        if (std::strcmp(driver, "wayland") == 0 && !(wayland && *wayland)) continue;
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, driver, SDL_HINT_OVERRIDE);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
    }
    std::fprintf(stderr,
                 "vantor-orbwick: no X11 or Wayland display to open the window on "
                 "(DISPLAY=%s, WAYLAND_DISPLAY=%s)\n",
                 displayName("DISPLAY"), displayName("WAYLAND_DISPLAY"));
    return false;
}

bool sdlReady() {
    if (state.ready) return true;
    // A desktop program: let the screen saver run, keep the compositor, capture the mouse only
    // when asked, and end only through our own close handling.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint("SDL_VIDEO_X11_WMCLASS", WindowClass);
    SDL_SetHint("SDL_VIDEO_WAYLAND_WMCLASS", WindowClass);
    if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0) return false;
    if (!openVideo()) {
        SDL_Quit();
        return false;
    }
    state.timerEvent = SDL_RegisterEvents(1);
    if (state.timerEvent == static_cast<Uint32>(-1)) {
        SDL_Quit();
        return false;
    }
    // No SDL_Quit at exit: the X server tidies up after a closed connection anyway, and closing
    // SDL's second connection would report a wake-up that raced the window's destruction as a
    // fatal error, turning a clean exit into exit code 1.
    state.ready = true;
    return true;
}

// ---- Window events ------------------------------------------------------------------------------

// A position or size in window pixels as frame pixels (rounding toward minus infinity, so that a
// pointer just left of or above the window stays outside it).
int toFrame(int windowPixels) {
    int q = windowPixels / state.scale;
    return q * state.scale > windowPixels ? q - 1 : q;
}

// The window's client size in frame pixels.
void reportSize(int windowWidth, int windowHeight) {
    int width = toFrame(windowWidth), height = toFrame(windowHeight);
    if (width == state.reportedWidth && height == state.reportedHeight) return;
    state.reportedWidth = width;
    state.reportedHeight = height;
    post(MsgSize, 0, width, height);
}

void reportActive(bool active) {
    if (active == state.active) return;
    state.active = active;
    post(MsgActivate, active);
    post(MsgActivateApp, active);
}

void translateWindowEvent(const SDL_WindowEvent& e) {
    switch (e.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        if (!state.minimised) reportSize(e.data1, e.data2);
        state.pictureLost = true;
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        state.minimised = true;
        reportSize(0, 0);
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED: {
        state.minimised = false;
        int width, height;
        SDL_GetWindowSize(state.window, &width, &height);
        reportSize(width, height);
        state.paintPending = true;
        state.pictureLost = true;
        break;
    }
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
        state.paintPending = true;
        state.pictureLost = true;
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: reportActive(true); break;
    case SDL_WINDOWEVENT_FOCUS_LOST: reportActive(false); break;
    case SDL_WINDOWEVENT_CLOSE: post(MsgClose); break;
    default: break;
    }
}

// ---- Keyboard -----------------------------------------------------------------------------------

struct KeyCode {
    SDL_Keycode sym;
    int32_t key;
};

const KeyCode KeyCodes[] = {
    {SDLK_BACKSPACE, KeyBackspace},
    {SDLK_TAB, KeyTab},
    {SDLK_RETURN, KeyEnter},
    {SDLK_KP_ENTER, KeyEnter},
    {SDLK_LSHIFT, KeyShift},
    {SDLK_RSHIFT, KeyShift},
    {SDLK_LCTRL, KeyControl},
    {SDLK_RCTRL, KeyControl},
    {SDLK_ESCAPE, KeyEscape},
    {SDLK_SPACE, KeySpace},
    {SDLK_PAGEUP, KeyPageUp},
    {SDLK_PAGEDOWN, KeyPageDown},
    {SDLK_END, KeyEnd},
    {SDLK_HOME, KeyHome},
    {SDLK_LEFT, KeyLeft},
    {SDLK_UP, KeyUp},
    {SDLK_RIGHT, KeyRight},
    {SDLK_DOWN, KeyDown},
    {SDLK_INSERT, KeyInsert},
    {SDLK_DELETE, KeyDelete},
    {SDLK_KP_PLUS, KeyPadPlus},
    {SDLK_KP_MINUS, KeyPadMinus},
    {SDLK_EQUALS, KeyPlus},
    {SDLK_PLUS, KeyPlus},
    {SDLK_MINUS, KeyMinus},
    {SDLK_LEFTBRACKET, KeyBracketLeft},
    {SDLK_RIGHTBRACKET, KeyBracketRight},
    {SDLK_F1, KeyF1},
    {SDLK_F2, KeyF1 + 1},
    {SDLK_F3, KeyF1 + 2},
    {SDLK_F4, KeyF1 + 3},
    {SDLK_F5, KeyF1 + 4},
    {SDLK_F6, KeyF1 + 5},
    {SDLK_F7, KeyF1 + 6},
    {SDLK_F8, KeyF1 + 7},
    {SDLK_F9, KeyF1 + 8},
    {SDLK_F10, KeyF1 + 9},
    {SDLK_F11, KeyF1 + 10},
    {SDLK_F12, KeyF1 + 11},
};

// The keypad's second meaning while Num Lock is off.
const KeyCode KeypadNavigation[] = {
    {SDLK_KP_8, KeyUp},          {SDLK_KP_2, KeyDown},   {SDLK_KP_4, KeyLeft},
    {SDLK_KP_6, KeyRight},       {SDLK_KP_9, KeyPageUp}, {SDLK_KP_3, KeyPageDown},
    {SDLK_KP_7, KeyHome},        {SDLK_KP_1, KeyEnd},    {SDLK_KP_0, KeyInsert},
    {SDLK_KP_PERIOD, KeyDelete},
};

bool fullscreen() {
    return state.fullscreenByHand || (SDL_GetWindowFlags(state.window) & SDL_WINDOW_FULLSCREEN);
}

// The whole screen at the desktop's resolution, as the window manager makes it. Without one
// the window covers its screen by itself (and goes back to where it was).
void switchFullscreen() {
    if (state.fullscreenByHand) {
        state.fullscreenByHand = false;
        SDL_SetWindowBordered(state.window, SDL_TRUE);
        SDL_SetWindowSize(state.window, state.windowed.w, state.windowed.h);
        SDL_SetWindowPosition(state.window, state.windowed.x, state.windowed.y);
        return;
    }
    if (fullscreen()) {
        SDL_SetWindowFullscreen(state.window, 0);
        return;
    }
    SDL_Rect screen;
    int display = SDL_GetWindowDisplayIndex(state.window);
    if (bareX11Server(state.window) &&
        SDL_GetDisplayBounds(display < 0 ? 0 : display, &screen) == 0) {
        SDL_GetWindowPosition(state.window, &state.windowed.x, &state.windowed.y);
        SDL_GetWindowSize(state.window, &state.windowed.w, &state.windowed.h);
        state.fullscreenByHand = true;
        SDL_SetWindowBordered(state.window, SDL_FALSE);
        SDL_SetWindowPosition(state.window, screen.x, screen.y);
        SDL_SetWindowSize(state.window, screen.w, screen.h);
        return;
    }
    SDL_SetWindowFullscreen(state.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

// F11, and Enter with Alt, switch between the window and the whole screen; the key's release is
// kept back as well, so the window procedure sees neither (on the title screen any key leaves).
bool takeFullscreenKey(const SDL_KeyboardEvent& e) {
    if (e.type == SDL_KEYUP) {
        if (e.keysym.scancode != state.fullscreenKey) return false;
        state.fullscreenKey = SDL_SCANCODE_UNKNOWN;
        return true;
    }
    bool enter = e.keysym.sym == SDLK_RETURN || e.keysym.sym == SDLK_KP_ENTER;
    if (e.keysym.sym != SDLK_F11 && !(enter && (e.keysym.mod & KMOD_ALT))) return false;
    state.fullscreenKey = e.keysym.scancode;
    if (!e.repeat) switchFullscreen();
    return true;
}

// The virtual key of a key event; 0 for the Alt keys, which a desktop keeps to itself as
// system keys. Digits go by position (the top row), letters by the layout, falling back to the
// position on layouts whose letters are not Latin.
int32_t virtualKey(const SDL_Keysym& k) {
    if (k.scancode >= SDL_SCANCODE_1 && k.scancode <= SDL_SCANCODE_9)
        return '1' + (k.scancode - SDL_SCANCODE_1);
    if (k.scancode == SDL_SCANCODE_0) return '0';
    for (const KeyCode& c : KeyCodes)
        if (c.sym == k.sym) return c.key;
    if (!(k.mod & KMOD_NUM))
        for (const KeyCode& c : KeypadNavigation)
            if (c.sym == k.sym) return c.key;
    if (k.sym >= SDLK_a && k.sym <= SDLK_z) return 'A' + (k.sym - SDLK_a);
    if (k.sym >= 0x80 && !(k.sym & SDLK_SCANCODE_MASK) && k.scancode >= SDL_SCANCODE_A &&
        k.scancode <= SDL_SCANCODE_Z)
        return 'A' + (k.scancode - SDL_SCANCODE_A);
    if (k.sym == SDLK_LALT || k.sym == SDLK_RALT) return 0;
    return KeyOther;
}

bool controlOnly(uint16_t modifiers) {
    return (modifiers & KMOD_CTRL) && !(modifiers & (KMOD_ALT | KMOD_MODE));
}

// The character a key-down makes by itself; printable characters come from text input.
int32_t keyCharacter(int32_t key, uint16_t modifiers) {
    switch (key) {
    case KeyBackspace:
    case KeyTab:
    case KeyEnter:
    case KeyEscape: return key;
    default: break;
    }
    if (key >= 'A' && key <= 'Z' && controlOnly(modifiers)) return key - 'A' + 1;
    return 0;
}

void translateKey(const SDL_KeyboardEvent& e) {
    state.modifiers = e.keysym.mod;
    if (takeFullscreenKey(e)) return;
    int32_t key = virtualKey(e.keysym);
    if (!key) return;
    if (e.type == SDL_KEYUP) {
        post(MsgKeyUp, key);
        return;
    }
    post(MsgKeyDown, key, e.repeat ? 1 : 0);
    if (int32_t c = keyCharacter(key, state.modifiers)) post(MsgChar, c);
}

void translateText(const char* text) {
    // With Ctrl held, letters make control characters on key-down and other keys make none.
    if (controlOnly(state.modifiers)) return;
    eachLatin1Character(text, [](uint8_t c) { post(MsgChar, c); });
}

// ---- Mouse and drops ----------------------------------------------------------------------------

void translateButton(const SDL_MouseButtonEvent& e) {
    state.mouseX = toFrame(e.x);
    state.mouseY = toFrame(e.y);
    bool down = e.type == SDL_MOUSEBUTTONDOWN;
    if (e.button == SDL_BUTTON_LEFT)
        post(down ? MsgLeftDown : MsgLeftUp, 0, state.mouseX, state.mouseY);
    else if (e.button == SDL_BUTTON_RIGHT)
        post(down ? MsgRightDown : MsgRightUp, 0, state.mouseX, state.mouseY);
}

void translateWheel(const SDL_MouseWheelEvent& e) {
    int notches = e.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.y : e.y;
    if (notches) post(MsgWheel, notches * 120, state.mouseX, state.mouseY);
}

// Only the first file of a drop is kept; the rest of the same drop is ignored.
void translateDrop(const SDL_DropEvent& e) {
    if (e.type == SDL_DROPBEGIN || e.type == SDL_DROPCOMPLETE) {
        state.dropTaken = false;
    } else if (e.type == SDL_DROPFILE && state.acceptDrops && !state.dropTaken && e.file) {
        state.dropped = e.file;
        state.dropTaken = true;
        post(MsgDropFiles);
    }
    if (e.file) SDL_free(e.file);
}

// ---- The event pump -----------------------------------------------------------------------------

void translateTimer(const SDL_UserEvent& e) {
    if (!state.timers.count(e.code)) return; // stopped meanwhile
    // Like a desktop's timer: one message waits at most; a late program does not get a burst.
    for (const QueuedMessage& q : state.queue)
        if (q.message.kind == MsgTimer && q.message.code == e.code) return;
    post(MsgTimer, e.code);
}

void translate(const SDL_Event& e) {
    if (e.type == state.timerEvent) return translateTimer(e.user);
    if (e.type == SDL_DROPBEGIN || e.type == SDL_DROPFILE || e.type == SDL_DROPTEXT ||
        e.type == SDL_DROPCOMPLETE)
        return translateDrop(e.drop);
    if (!state.window) return;
    switch (e.type) {
    case SDL_QUIT: post(MsgClose); break;
    case SDL_WINDOWEVENT: translateWindowEvent(e.window); break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: translateKey(e.key); break;
    case SDL_TEXTINPUT: translateText(e.text.text); break;
    case SDL_MOUSEMOTION:
        state.mouseX = toFrame(e.motion.x);
        state.mouseY = toFrame(e.motion.y);
        post(MsgMouseMove, 0, state.mouseX, state.mouseY);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: translateButton(e.button); break;
    case SDL_MOUSEWHEEL: translateWheel(e.wheel); break;
    default: break;
    }
}

void pumpEvents() {
    if (!state.ready) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) translate(e);
}

bool paintDue() {
    return state.paintPending && state.window &&
           (SDL_GetWindowFlags(state.window) & SDL_WINDOW_SHOWN);
}

Uint32 timerFired(Uint32 interval, void* param) {
    SDL_Event e = {};
    e.type = state.timerEvent;
    e.user.code = static_cast<Sint32>(reinterpret_cast<intptr_t>(param));
    SDL_PushEvent(&e);
    return interval;
}

void releaseFrameSurface() {
    if (state.frame) SDL_FreeSurface(state.frame);
    state.frame = nullptr;
    state.framePixels = nullptr;
    if (state.converted) SDL_FreeSurface(state.converted);
    state.converted = nullptr;
}

// The paletted surface over the program's pixels, made anew when they moved or changed size.
SDL_Surface* frameSurface(const uint8_t* pixels, int width, int height, int pitch,
                          const PaletteColour palette[256]) {
    if (!state.frame || pixels != state.framePixels || width != state.frameWidth ||
        height != state.frameHeight || pitch != state.framePitch) {
        releaseFrameSurface();
        state.frame = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(pixels), width,
                                                         height, 8, pitch, SDL_PIXELFORMAT_INDEX8);
        if (!state.frame) return nullptr;
        state.framePixels = pixels;
        state.frameWidth = width;
        state.frameHeight = height;
        state.framePitch = pitch;
        std::memset(state.framePalette, 0, sizeof state.framePalette);
        state.framePalette[0].unused = 1; // differs from any palette: forces the first copy
    }
    if (std::memcmp(state.framePalette, palette, sizeof state.framePalette) != 0) {
        SDL_Color colours[256];
        for (int i = 0; i < 256; i++)
            colours[i] = SDL_Color{palette[i].red, palette[i].green, palette[i].blue, 255};
        SDL_SetPaletteColors(state.frame->format->palette, colours, 0, 256);
        std::memcpy(state.framePalette, palette, sizeof state.framePalette);
    }
    return state.frame;
}

// Copies the frame to the window with every pixel as a scale x scale block: SDL converts the
// colours, and the enlarging repeats whole pixels and rows. The strips of the window that a
// whole frame pixel does not fill (less than one block wide) are black.
void presentEnlarged(SDL_Surface* source, SDL_Surface* target) {
    int s = state.scale, w = source->w, h = source->h;
    if (!state.converted || state.converted->w != w || state.converted->h != h ||
        state.converted->format->format != target->format->format) {
        if (state.converted) SDL_FreeSurface(state.converted);
        state.converted = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, target->format->format);
        if (!state.converted) return;
    }
    SDL_BlitSurface(source, nullptr, state.converted, nullptr);
    SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
    int rows = h * s < target->h ? h : target->h / s;
    int columns = w * s < target->w ? w : target->w / s;
    if (target->format->BytesPerPixel != 4 || SDL_MUSTLOCK(target)) {
        SDL_Rect to = {0, 0, columns * s, rows * s}, from = {0, 0, columns, rows};
        SDL_BlitScaled(state.converted, &from, target, &to);
        return;
    }
    for (int y = 0; y < rows; y++) {
        const Uint32* in = reinterpret_cast<const Uint32*>(
            static_cast<const uint8_t*>(state.converted->pixels) + y * state.converted->pitch);
        uint8_t* firstRow = static_cast<uint8_t*>(target->pixels) + y * s * target->pitch;
        Uint32* out = reinterpret_cast<Uint32*>(firstRow);
        for (int x = 0; x < columns; x++)
            for (int k = 0; k < s; k++) *out++ = in[x];
        for (int k = 1; k < s; k++)
            std::memcpy(firstRow + k * target->pitch, firstRow, columns * s * sizeof(Uint32));
    }
}

// The client area's centre on the window's screen (the desktop adds its frame around it).
void centreWindow(int width, int height) {
    int display = state.window ? SDL_GetWindowDisplayIndex(state.window) : 0;
    SDL_Rect screen;
    if (SDL_GetDisplayBounds(display < 0 ? 0 : display, &screen) != 0) return;
    SDL_SetWindowPosition(state.window, screen.x + screen.w / 2 - width / 2,
                          screen.y + screen.h / 2 - height / 2);
}

} // namespace

// ---- Window -------------------------------------------------------------------------------------

bool platformCreateWindow(int clientWidth, int clientHeight, const char* title) {
    if (state.window || !sdlReady()) return false;
    // The client area's centre on the primary screen (the desktop adds its frame around it).
    SDL_Rect screen;
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    if (SDL_GetDisplayBounds(0, &screen) == 0) {
        x = screen.x + screen.w / 2 - clientWidth * state.scale / 2;
        y = screen.y + screen.h / 2 - clientHeight * state.scale / 2;
    }
    state.window =
        SDL_CreateWindow(latin1ToUtf8(title).c_str(), x, y, clientWidth * state.scale,
                         clientHeight * state.scale, SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
    if (!state.window) {
        std::fprintf(stderr, "vantor-orbwick: the window could not be made: %s\n", SDL_GetError());
        return false;
    }
    state.reportedWidth = clientWidth;
    state.reportedHeight = clientHeight;
    state.minimised = false;
    state.pictureLost = true;
    SDL_StartTextInput();
    return true;
}

void platformShowWindow() {
    if (!state.window) return;
    SDL_ShowWindow(state.window);
    SDL_RaiseWindow(state.window);
}

void platformDestroyWindow() {
    if (!state.window) return;
    // The window's timers end with it.
    while (!state.timers.empty()) platformStopTimer(state.timers.begin()->first);
    if (SDL_GetWindowFlags(state.window) & SDL_WINDOW_MOUSE_CAPTURE) SDL_CaptureMouse(SDL_FALSE);
    releaseFrameSurface();
    SDL_DestroyWindow(state.window);
    state.window = nullptr;
    state.paintPending = false;
    post(MsgDestroy);
}

void platformSetTitle(const char* title) {
    if (state.window) SDL_SetWindowTitle(state.window, latin1ToUtf8(title).c_str());
}

void platformSetWindowIcon(int width, int height, const uint8_t* colours, const uint8_t* opacity) {
    if (!state.window || width < 1 || height < 1) return;
    SDL_Surface* icon =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!icon) return;
    for (int y = 0; y < height; y++) {
        uint8_t* out = static_cast<uint8_t*>(icon->pixels) + y * icon->pitch;
        for (int x = 0; x < width; x++, out += 4) {
            size_t i = static_cast<size_t>(y) * width + x;
            std::memcpy(out, colours + 3 * i, 3);
            out[3] = opacity[i];
        }
    }
    SDL_SetWindowIcon(state.window, icon);
    SDL_FreeSurface(icon);
}

void platformSetPixelScale(int factor) {
    if (factor < 1) factor = 1;
    if (factor == state.scale) return;
    int width = state.reportedWidth, height = state.reportedHeight;
    state.scale = factor;
    if (!state.window || fullscreen() ||
        (SDL_GetWindowFlags(state.window) & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)))
        return;
    // The same client area in frame pixels, in a window grown around it.
    SDL_SetWindowSize(state.window, width * factor, height * factor);
    centreWindow(width * factor, height * factor);
    state.reportedWidth = width;
    state.reportedHeight = height;
}

int platformLargestPixelScale(int width, int height) {
    SDL_Rect screen;
    int display = state.window ? SDL_GetWindowDisplayIndex(state.window) : 0;
    if (!sdlReady() || width < 1 || height < 1 ||
        SDL_GetDisplayBounds(display < 0 ? 0 : display, &screen) != 0)
        return 1;
    int factor = screen.w / width < screen.h / height ? screen.w / width : screen.h / height;
    return factor < 1 ? 1 : factor;
}

void platformScreenSize(int* width, int* height) {
    SDL_Rect screen = {0, 0, 0, 0};
    if (sdlReady()) SDL_GetDisplayBounds(0, &screen);
    *width = screen.w;
    *height = screen.h;
}

void platformClientSize(int* width, int* height) {
    *width = *height = 0;
    if (state.window && !(SDL_GetWindowFlags(state.window) & SDL_WINDOW_MINIMIZED)) {
        SDL_GetWindowSize(state.window, width, height);
        *width = toFrame(*width);
        *height = toFrame(*height);
    }
}

void platformPresent(const uint8_t* pixels, int width, int height, int pitch,
                     const PaletteColour palette[256]) {
    if (!state.window || !pixels || width < 1 || height < 1) return;
    // Asked for every frame: SDL makes the window surface anew after a size change.
    SDL_Surface* target = SDL_GetWindowSurface(state.window);
    SDL_Surface* source = frameSurface(pixels, width, height, pitch, palette);
    if (!target || !source) return;
    if (state.scale > 1) {
        presentEnlarged(source, target);
    } else {
        SDL_Rect at = {0, 0, width, height};
        SDL_BlitSurface(source, nullptr, target, &at);
    }
    SDL_UpdateWindowSurface(state.window);
    state.paintPending = false;
    state.pictureLost = false;
}

void platformRequestRepaint() {
    state.paintPending = true;
}

// ---- Message queue, timers and clock ------------------------------------------------------------

bool platformPeekMessage() {
    pumpEvents();
    return !state.queue.empty() || paintDue();
}

bool platformGetMessage(WindowMessage* out) {
    pumpEvents();
    if (!state.queue.empty()) {
        *out = state.queue.front().message;
        state.heldModifiers = state.queue.front().modifiers;
        state.queue.pop_front();
        return true;
    }
    if (paintDue()) {
        state.paintPending = false;
        *out = WindowMessage{MsgPaint, state.pictureLost ? 1 : 0, 0, 0};
        return true;
    }
    return false;
}

void platformWaitMessage(int timeoutMs) {
    if (!state.ready) return;
    uint32_t start = platformMilliseconds();
    while (!platformPeekMessage()) {
        int wait = -1;
        if (timeoutMs >= 0) {
            uint32_t passed = platformMilliseconds() - start;
            if (passed >= static_cast<uint32_t>(timeoutMs)) return;
            wait = timeoutMs - static_cast<int>(passed);
        }
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, wait)) translate(e);
    }
}

void platformPostQuit(int exitCode) {
    post(MsgQuit, exitCode);
}

void platformStartTimer(int id, int periodMs) {
    if (!sdlReady()) return;
    platformStopTimer(id);
    if (periodMs < 1) periodMs = 1;
    SDL_TimerID timer = SDL_AddTimer(static_cast<Uint32>(periodMs), timerFired,
                                     reinterpret_cast<void*>(static_cast<intptr_t>(id)));
    if (timer) state.timers[id] = timer;
}

void platformStopTimer(int id) {
    auto it = state.timers.find(id);
    if (it == state.timers.end()) return;
    SDL_RemoveTimer(it->second);
    state.timers.erase(it);
    for (auto q = state.queue.begin(); q != state.queue.end();)
        q = q->message.kind == MsgTimer && q->message.code == id ? state.queue.erase(q) : q + 1;
}

uint32_t platformMilliseconds() {
    auto passed = std::chrono::steady_clock::now() - ProcessStart;
    return static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(passed).count());
}

// ---- Mouse and keyboard state -------------------------------------------------------------------

bool platformKeyHeld(int virtualKey) {
    if (virtualKey == KeyShift) return state.heldModifiers & KMOD_SHIFT;
    if (virtualKey == KeyControl) return state.heldModifiers & KMOD_CTRL;
    if (virtualKey == KeyAlt) return state.heldModifiers & KMOD_ALT;
    return false;
}

void platformCursorPosition(int* x, int* y) {
    *x = state.mouseX;
    *y = state.mouseY;
    if (!state.window) return;
    // Where the pointer is now, also outside the window, as the desktop sees it.
    int screenX, screenY, windowX, windowY;
    SDL_GetGlobalMouseState(&screenX, &screenY);
    SDL_GetWindowPosition(state.window, &windowX, &windowY);
    *x = toFrame(screenX - windowX);
    *y = toFrame(screenY - windowY);
}

void platformSetCursor(CursorShape shape) {
    if (!state.ready || shape < CursorArrow || shape > CursorHand) return;
    static const SDL_SystemCursor System[] = {SDL_SYSTEM_CURSOR_ARROW, SDL_SYSTEM_CURSOR_SIZEALL,
                                              SDL_SYSTEM_CURSOR_HAND};
    SDL_Cursor*& cursor = state.cursors[shape];
    if (!cursor) cursor = SDL_CreateSystemCursor(System[shape]);
    if (cursor) SDL_SetCursor(cursor);
}

void platformCaptureMouse(bool capture) {
    if (state.window) SDL_CaptureMouse(capture ? SDL_TRUE : SDL_FALSE);
}

// ---- Dialogs, clipboard, dropped files ----------------------------------------------------------

void platformMessageBox(const char* caption, const char* text) {
    std::string utf8Caption = latin1ToUtf8(caption), utf8Text = latin1ToUtf8(text);
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, utf8Caption.c_str(), utf8Text.c_str(),
                                 state.window) != 0)
        std::fprintf(stderr, "%s: %s\n", utf8Caption.c_str(), utf8Text.c_str());
}

bool platformSetClipboardText(const char* text) {
    return state.ready && SDL_SetClipboardText(latin1ToUtf8(text).c_str()) == 0;
}

void platformAcceptDroppedFiles() {
    state.acceptDrops = true;
}

bool platformDroppedFile(char* out, size_t size) {
    if (state.dropped.empty() || size == 0) return false;
    size_t n = state.dropped.size() < size - 1 ? state.dropped.size() : size - 1;
    std::memcpy(out, state.dropped.data(), n);
    out[n] = 0;
    state.dropped.clear();
    return true;
}
