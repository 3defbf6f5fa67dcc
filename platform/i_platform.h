// The operating system as the program sees it: one window with a message queue, a timer and a
// clock, the mouse and keyboard, a message box, the clipboard, dropped files and the file system.
//
// Two backends implement this header: i_sdl.cpp (a real window) and i_memory.cpp (no window, for
// tests and headless shots; its extra controls are in i_memory.h). Nothing outside platform/
// knows which one it runs on. Only platform/ includes SDL headers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// ---- Messages --------------------------------------------------------------------------------

// What the window procedure is told. Positions are client coordinates.
enum MessageKind : uint32_t {
    MsgNone = 0,
    MsgSize,        // the client area changed size: x = width, y = height (0 x 0 when minimised)
    MsgPaint,       // the window needs drawing (sent when the queue is otherwise empty); code 1
                    // when the window lost its picture (shown, uncovered, restored, resized), so
                    // that the last frame must be presented again, 0 when the program asked
    MsgActivate,    // the window became active (code 1) or inactive (code 0)
    MsgActivateApp, // the application became active (code 1) or inactive (code 0)
    MsgClose,       // the user asked to close the window
    MsgDestroy,     // the window is going away
    MsgQuit,        // leave the main loop; code = exit code
    MsgTimer,       // a platform timer fired: code = timer id
    MsgKeyDown,     // code = virtual key (below); repeats while held, with x = 1 (isKeyRepeat)
    MsgKeyUp,       // code = virtual key
    MsgChar,        // code = character byte (1..255), made from key presses as a desktop makes them
    MsgLeftDown,    // x, y
    MsgLeftUp,      // x, y
    MsgRightDown,   // x, y
    MsgRightUp,     // x, y
    MsgMouseMove,   // x, y
    MsgWheel,       // code = signed delta, 120 per notch forward; x, y
    MsgDropFiles,   // files were dropped on the window; platformDroppedFile names the first
    MsgTick = 1025, // the main loop's software tick, every 10 ms while active
};

struct WindowMessage {
    MessageKind kind;
    int32_t code;
    int32_t x;
    int32_t y;
};

// A key-down made by the auto-repeat of a key held down, rather than by pressing it: as a desktop
// does, the platform marks it (x = 1), so that a held key cannot act as if pressed again.
inline bool isKeyRepeat(const WindowMessage& m) {
    return m.kind == MsgKeyDown && m.x != 0;
}

// Virtual keys: letters and digits are their upper-case character codes ('A', '7').
enum VirtualKey : int32_t {
    KeyBackspace = 8,
    KeyTab = 9,
    KeyEnter = 13,
    KeyShift = 16,
    KeyControl = 17,
    KeyAlt = 18,
    KeyEscape = 27,
    KeySpace = 32,
    KeyPageUp = 33,
    KeyPageDown = 34,
    KeyEnd = 35,
    KeyHome = 36,
    KeyLeft = 37,
    KeyUp = 38,
    KeyRight = 39,
    KeyDown = 40,
    KeyInsert = 45,
    KeyDelete = 46,
    KeyPadPlus = 107,
    KeyPadMinus = 109,
    KeyF1 = 112,   // F2..F12 follow as 113..123
    KeyPlus = 200, // the plus and minus of the main keyboard, which do not zoom
    KeyMinus = 201,
    KeyBracketLeft = 202, // "[" and "]"
    KeyBracketRight = 203,
    KeyOther = 255, // any key without a code of its own
};

enum CursorShape { CursorArrow = 0, CursorMove = 1, CursorHand = 2 };

// ---- Window ----------------------------------------------------------------------------------

// Creates the one main window, hidden, with the given client size and title, its client area
// centred on the primary screen the way start-up places it. False when it cannot be made; the
// real window then has said why on standard error (no X11 or Wayland display, say).
//
// The real window keeps F11 and Alt+Enter for itself: they switch between the window and the
// whole screen (at the desktop's resolution), which reaches the window procedure as a MsgSize
// like any resize; the keys themselves reach it neither down nor up.
bool platformCreateWindow(int clientWidth, int clientHeight, const char* title);
// Shows the window. Start-up sizes and paints it at once itself; later changes of the client
// area arrive as MsgSize.
void platformShowWindow();
// Destroys the window: MsgDestroy is queued.
void platformDestroyWindow();
void platformSetTitle(const char* title);
// The icon the desktop shows for the window: width x height pixels, row by row, each with its
// red, green and blue bytes in colours and its opacity (0 clear .. 255 solid) in opacity.
void platformSetWindowIcon(int width, int height, const uint8_t* colours, const uint8_t* opacity);
void platformScreenSize(int* width, int* height);
// The client area in the frame's pixels (the window's pixels divided by the pixel scale).
void platformClientSize(int* width, int* height);

// Shows every pixel of the frame as a factor x factor block of the window's pixels, for screens
// with small pixels. The client area, every MsgSize and every mouse position are then in the
// frame's pixels; the window keeps its client area in those pixels and grows or shrinks around
// it. 1 (the default) shows the frame one to one.
void platformSetPixelScale(int factor);
// The largest whole factor (at least 1) that leaves at least width x height frame pixels on the
// screen the window is on.
int platformLargestPixelScale(int width, int height);

// A colour of the frame's palette.
struct PaletteColour {
    uint8_t blue, green, red, unused;
};
// Copies a frame of palette indices to the client area one to one; row 0 is the top row.
// Marks the window as painted.
void platformPresent(const uint8_t* pixels, int width, int height, int pitch,
                     const PaletteColour palette[256]);
// Asks for a MsgPaint; requests are merged until it is delivered.
void platformRequestRepaint();

// ---- Message queue, timers and clock -------------------------------------------------------

// True when a message is waiting (a due paint counts); removes nothing.
bool platformPeekMessage();
// Takes the next message without waiting. False when there is none.
bool platformGetMessage(WindowMessage* out);
// Waits until a message is waiting or timeoutMs milliseconds pass (-1: no limit).
// A delivered MsgPaint clears the paint request whether or not anything is drawn.
void platformWaitMessage(int timeoutMs);
// Queues MsgQuit with the exit code.
void platformPostQuit(int exitCode);
// A timer that queues MsgTimer with its id every periodMs milliseconds, until stopped. Like a
// desktop, the real window keeps at most one of a timer's messages waiting.
void platformStartTimer(int id, int periodMs);
void platformStopTimer(int id);
// Milliseconds since the process started.
uint32_t platformMilliseconds();

// ---- Mouse and keyboard state ----------------------------------------------------------------

// KeyShift, KeyControl and KeyAlt, as they were when the message being handled was made.
bool platformKeyHeld(int virtualKey);
void platformCursorPosition(int* x, int* y);
void platformSetCursor(CursorShape shape);
// While captured the window keeps receiving mouse moves and button releases outside its area.
void platformCaptureMouse(bool capture);

// ---- Dialogs, clipboard, dropped files ---------------------------------------------------------

// A modal message box with one OK button; returns when the user closes it. Where no box can be
// shown (no display fonts), the caption and text go to standard error instead.
void platformMessageBox(const char* caption, const char* text);
// Puts plain text on the clipboard unchanged. False when the clipboard refused it.
bool platformSetClipboardText(const char* text);
// Accept files dropped on the window from now on.
void platformAcceptDroppedFiles();
// The first file of the last drop, at most size - 1 bytes, given once. False when there is none.
bool platformDroppedFile(char* out, size_t size);

// ---- Memory --------------------------------------------------------------------------------

// Gives the memory the program has freed back to the system, where the allocator would keep it
// (after letting go of large tables, or of a cache made smaller).
void platformReleaseFreeMemory();

// ---- Files -----------------------------------------------------------------------------------

// Paths written in the configuration use "\" as separator; on this system it becomes "/".
// Relative paths are relative to the current directory.
void platformNativePath(const char* path, char* out, size_t size);
// A path as written in a file of `folder` (ending in "/", or empty for the current folder): a
// relative one is taken from that folder; an absolute or empty one stays as written. Empty when
// the result does not fit in `size`.
void platformPathFrom(const char* folder, const char* path, char* out, size_t size);
// fopen of the native form of the path.
FILE* platformOpenFile(const char* path, const char* mode);

// The whole file, read to its end (no size is asked for first: a folder or a device has none
// that can be trusted), in a malloc'd buffer followed by 16 zero bytes, so that a text file reads
// as NUL-terminated. Null when the file cannot be opened or read, memory runs out, or it holds
// more than `limit` bytes (a device that never ends would otherwise be read until memory ran out).
uint8_t* platformReadFile(const char* path, size_t limit, size_t* size);
// The same file as a text: it ends at its first NUL byte, and `length` is the text's length.
char* platformReadTextFile(const char* path, size_t limit, size_t* length);

enum PathKind { PathMissing = 0, PathFile = 1, PathDirectory = 2 };
// What the first match (in name order) of a search pattern is: a path whose last part may hold
// the wildcards "*" and "?" (nothing else is a wildcard).
PathKind platformFindFirst(const char* pattern);

struct DirectoryEntry {
    const char* name; // within the directory
    bool isDirectory;
    uint64_t lastWriteTime; // 100 ns ticks since 1 January 1601, UTC; 0 when unknown
    uint64_t creationTime;  // same unit; 0 when unknown
};
// Calls visit for every entry of the directory ("." and ".." left out) until it returns false.
// False when the directory cannot be read.
bool platformListDirectory(const char* directory,
                           bool (*visit)(const DirectoryEntry& entry, void* context),
                           void* context);

// The user's configuration folder for the program: $XDG_CONFIG_HOME/program, else
// $HOME/.config/program (an XDG_CONFIG_HOME that is not an absolute path counts as unset). False
// when there is no home to take it from. The folder need not exist.
bool platformUserConfigFolder(const char* program, char* out, size_t size);
// The folder that an installation gives the program's shared files: share/program beside the
// folder of the running executable (/usr/bin and /usr/share/program, say). False when it is not
// there (a program run from its build folder).
bool platformInstalledDataFolder(const char* program, char* out, size_t size);

// Looks for a font file by its file name in the system's and the user's font folders and their
// subfolders. Writes the full path and returns true when found.
bool platformFindFontFile(const char* fileName, char* out, size_t size);
