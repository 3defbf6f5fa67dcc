/*
 * Drives the program under test through one shared X connection and POSIX process calls. It starts
 * the program in its own process group, with its error output in an unlinked file, finds its shown
 * windows by title and process group, fakes keys, buttons and motion with the XTest extension, and
 * reads the client area as RGB screenshots. Every wait is a poll of a condition every 20 ms up to
 * a deadline in waitUntil; findWindow, waitForScreenshot, focusWindow and endGroup build on it. A
 * program is ended by killing its whole group, which the harness can collect because it makes
 * itself a subreaper before the first start. It can also lend the X server a one-glyph font for
 * the message box and later restore the server's font path.
 */
#include "x11_harness.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// The harness's connection to the X server; null when there is none.
Display* testDisplay();

// Failed requests (a window that went away meanwhile) must not end the test process.
int ignoreXError(Display*, XErrorEvent*) {
    // Returning instead of exiting lets the failed call come back to its caller.
    return 0;
}

Atom atom(const char* name) {
    // With only_if_exists False, the server creates the atom if it does not know it yet.
    return XInternAtom(testDisplay(), name, False);
}

void sleepMs(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// A window property as bytes (8-bit formats) or as the first 32-bit value.
bool readProperty(Window window, Atom property, Atom type, std::string* bytes, long* value) {
    Atom actualType;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    // The property is read without being deleted, up to 4096 32-bit units. A missing property or
    // one of another type fails the type or count check below.
    if (XGetWindowProperty(testDisplay(), window, property, 0, 4096, False, type, &actualType,
                           &format, &count, &after, &data) != Success ||
        !data)
        return false;
    bool ok = actualType == type && count > 0;
    if (ok && bytes && format == 8) bytes->assign(reinterpret_cast<char*>(data), count);
    // Xlib returns format-32 data as an array of long, so the first value is read as a long.
    if (ok && value && format == 32) *value = reinterpret_cast<long*>(data)[0];
    XFree(data);
    return ok;
}

bool isViewable(Window window) {
    XWindowAttributes a;
    // A window that is unmapped, or has an unmapped ancestor, is not IsViewable, so hidden windows
    // are left out.
    return XGetWindowAttributes(testDisplay(), window, &a) && a.map_state == IsViewable;
}

// A window of the program or of a process it started (its process group).
bool belongsTo(Window window, pid_t group) {
    long owner = 0;
    // Without the property (a toolkit that does not set it) the title alone decides.
    if (!readProperty(window, atom("_NET_WM_PID"), XA_CARDINAL, nullptr, &owner)) return true;
    // The owner matches if it is the group leader itself or any process in that group. getpgid on
    // a process that is gone returns -1, which equals no group.
    return owner == group || getpgid(static_cast<pid_t>(owner)) == group;
}

// Every window below the parent (at any depth) that passes the check.
template <typename Check>
void collectWindows(Window parent, const Check& check, std::vector<Window>* found) {
    Window root, parentOfParent, *children = nullptr;
    unsigned int count = 0;
    // If the window vanished, XQueryTree fails and its subtree is skipped.
    if (!XQueryTree(testDisplay(), parent, &root, &parentOfParent, &children, &count)) return;
    for (unsigned int i = 0; i < count; i++) {
        if (check(children[i])) found->push_back(children[i]);
        // Every child is searched, including matching ones, so nested matches are also found, in
        // depth-first order.
        collectWindows(children[i], check, found);
    }
    if (children) XFree(children);
}

// The shown windows of the program's process group with this title.
std::vector<Window> programWindows(const std::string& title, pid_t group) {
    std::vector<Window> found;
    if (testDisplay())
        collectWindows(
            DefaultRootWindow(testDisplay()),
            [&](Window w) {
                // && stops at the first failing check, so the process and visibility lookups run
                // only for windows with the title.
                return windowTitle(w) == title && belongsTo(w, group) && isViewable(w);
            },
            &found);
    return found;
}

// Sends the window the window manager's close request.
void sendClose(Window window) {
    XEvent e = {};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = atom("WM_PROTOCOLS");
    e.xclient.format = 32;
    // A 32-bit WM_PROTOCOLS message with WM_DELETE_WINDOW in l[0] is the ICCCM close request. An
    // empty event mask delivers it to the client that created the window.
    e.xclient.data.l[0] = static_cast<long>(atom("WM_DELETE_WINDOW"));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(testDisplay(), window, False, NoEventMask, &e);
    // XSync waits for the server, so the request has reached it when this returns.
    XSync(testDisplay(), False);
}

void rootPosition(const RunningProgram& program, int x, int y, int* rootX, int* rootY) {
    Display* d = testDisplay();
    Window child;
    // Converts client coordinates to root coordinates, which the XTest motion event takes.
    XTranslateCoordinates(d, program.window, DefaultRootWindow(d), x, y, rootX, rootY, &child);
}

void pressButton(unsigned int button, bool down) {
    XTestFakeButtonEvent(testDisplay(), button, down, CurrentTime);
    XSync(testDisplay(), False);
}

// Key events are made this many milliseconds apart by the X server (the test extension's delay),
// as no typist is faster: SDL takes a release and a press of the same key within 2 ms for the
// desktop's auto-repeat.
constexpr unsigned long KeyEventGap = 5;

void keyEvent(KeySymbol key, bool down, unsigned long delay) {
    Display* d = testDisplay();
    // The delay is in milliseconds and is applied by the server before the event. These requests
    // are not flushed here; pressChord and holdKey sync after the last one.
    XTestFakeKeyEvent(d, XKeysymToKeycode(d, key), down, delay);
}

// The harness adopts what the programs leave behind: a process that a program started becomes
// the harness's child when the program ends, so that it can be killed and collected with the
// program's group (and is not left to a parent that might never collect it).
void adoptOrphans() {
    static bool done = false;
    // Orphaned descendants get this process as their new parent, so waitpid on the group can
    // collect them.
    if (!done) prctl(PR_SET_CHILD_SUBREAPER, 1);
    done = true;
}

// Kills every process of the program's group and collects them. Bounded: a process that cannot
// be collected within 10 s is left.
void endGroup(pid_t group) {
    // A negative pid sends SIGKILL to every process in the group, which the child joined with
    // setpgid at its start.
    kill(-group, SIGKILL);
    waitUntil(
        [&] {
            for (;;) {
                // Each collected process, and each EINTR, loops again at once. A result of 0 means
                // some are still alive, so false is returned and waitUntil tries again after 20
                // ms.
                pid_t p = waitpid(-group, nullptr, WNOHANG);
                if (p > 0 || (p < 0 && errno == EINTR)) continue;
                return p < 0; // ECHILD: none of the group is left
            }
        },
        10000);
}

// A file for the program's error output, already unlinked: nothing to clean up, and readable
// while the program writes to it. -1 when none could be made.
int unlinkedTemporaryFile() {
    // mkstemp replaces the six X's and creates the file exclusively. Unlinking it right away
    // leaves the file alive only as long as its descriptors in the harness and the program.
    std::string pattern = temporaryDirectory() + "/vantor-e2e-stderr-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back(0);
    int fd = mkstemp(name.data());
    if (fd >= 0) unlink(name.data());
    return fd;
}

// Passes what the program wrote on to the test's own error output, and forgets the program.
void endProgram(RunningProgram* program) {
    // The errors are read before the descriptor is closed and kept in errorsAtEnd, where
    // programErrors finds them once errorOutput is -1.
    std::string errors = programErrors(*program);
    if (!errors.empty()) std::fprintf(stderr, "%s", errors.c_str());
    program->errorsAtEnd = errors;
    if (program->errorOutput >= 0) close(program->errorOutput);
    program->errorOutput = -1;
    // With pid -1 and window 0, the later calls on this program return early.
    program->pid = -1;
    program->window = 0;
}

int channel(unsigned long pixel, unsigned long mask) {
    // Scales one colour field of a pixel to 0..255 by shifting the mask down to its lowest set
    // bit. A zero mask returns here, because that loop would never end for it. For example, mask
    // 0xF800 with field value 31 gives 255, and with 16 gives 131.
    if (!mask) return 0;
    int shift = 0;
    while (!((mask >> shift) & 1)) shift++;
    unsigned long value = (pixel & mask) >> shift, top = mask >> shift;
    return static_cast<int>(value * 255 / top);
}

} // namespace

uint32_t Screenshot::at(int x, int y) const {
    // 0xFFFFFFFF lies above every 24-bit colour, so a probe outside the picture never matches a
    // colour.
    if (x < 0 || y < 0 || x >= width || y >= height) return 0xFFFFFFFF;
    // Pixels are stored row by row, three bytes each, in red, green, blue order; they are packed
    // here as 0xRRGGBB.
    const uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
    return (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
}

Screenshot cropped(const Screenshot& shot, int x, int y, int w, int h) {
    Screenshot part;
    // The rectangle is clipped to the picture. For example, x = -10 and w = 30 on a 20-wide shot
    // keeps columns 0 to 19. If nothing is left, width stays 0.
    int x0 = std::max(x, 0), y0 = std::max(y, 0);
    int x1 = std::min(x + w, shot.width), y1 = std::min(y + h, shot.height);
    if (x1 <= x0 || y1 <= y0) return part;
    part.width = x1 - x0;
    part.height = y1 - y0;
    for (int row = y0; row < y1; row++) {
        // Each clipped row is one contiguous run of width * 3 bytes, starting at (row * width +
        // x0) * 3.
        auto start = shot.rgb.begin() + (static_cast<long>(row) * shot.width + x0) * 3;
        part.rgb.insert(part.rgb.end(), start, start + part.width * 3);
    }
    return part;
}

long differingPixels(const Screenshot& a, const Screenshot& b) {
    // Pictures of different sizes count as different in as many pixels as the larger one has. For
    // example, 640 x 480 against 800 x 600 gives 480000.
    if (a.width != b.width || a.height != b.height)
        return std::max(static_cast<long>(a.width) * a.height,
                        static_cast<long>(b.width) * b.height);
    long count = 0;
    for (size_t i = 0; i < a.rgb.size(); i += 3)
        if (a.rgb[i] != b.rgb[i] || a.rgb[i + 1] != b.rgb[i + 1] || a.rgb[i + 2] != b.rgb[i + 2])
            count++;
    return count;
}

long countColour(const Screenshot& shot, uint32_t colour) {
    long count = 0;
    for (int y = 0; y < shot.height; y++)
        for (int x = 0; x < shot.width; x++)
            if (shot.at(x, y) == colour) count++;
    return count;
}

namespace {

Display* testDisplay() {
    // One connection per test process, opened from DISPLAY on the first call. A failed open is not
    // tried again, and the error handler is installed either way.
    static Display* display = nullptr;
    static bool tried = false;
    if (!tried) {
        tried = true;
        display = XOpenDisplay(nullptr);
        XSetErrorHandler(ignoreXError);
    }
    return display;
}

} // namespace

bool haveDisplay() {
    return testDisplay() != nullptr;
}

std::string temporaryDirectory() {
    const char* tmp = std::getenv("TMPDIR");
    // An unset or empty TMPDIR falls back to /tmp.
    return tmp && *tmp ? tmp : "/tmp";
}

std::string defaultRunFolder() {
    return std::string(VANTOR_SOURCE_DIR) + "/run";
}

bool startProgram(RunningProgram* program, const std::string& folder) {
    // A configuration in the tester's own configuration folder must not count.
    return startProgramWith(program, VANTOR_PROGRAM, folder,
                            {"XDG_CONFIG_HOME=/nonexistent/vantor-e2e"});
}

bool startProgramWith(RunningProgram* program, const std::string& executable,
                      const std::string& folder, const std::vector<std::string>& environment) {
    // Called before the fork, so that processes the program leaves behind come back to this
    // process.
    adoptOrphans();
    int errorOutput = unlinkedTemporaryFile();
    if (errorOutput < 0) return false;
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid < 0) {
        close(errorOutput);
        return false;
    }
    if (pid == 0) {
        // The child makes itself a group leader before the exec, and the parent does the same for
        // it below, so the group exists whichever process runs first.
        setpgid(0, 0);
        dup2(errorOutput, STDERR_FILENO);
        close(errorOutput);
        // An entry with '=' sets the variable, overriding the inherited value. An entry without
        // '=' names a variable to remove; for example, "DISPLAY" unsets it.
        for (const std::string& change : environment) {
            size_t equals = change.find('=');
            if (equals == std::string::npos)
                unsetenv(change.c_str());
            else
                setenv(change.substr(0, equals).c_str(), change.c_str() + equals + 1, 1);
        }
        // A failed chdir or exec reaches perror and exit code 127, which waitForExit reports like
        // any other exit code.
        if (chdir(folder.c_str()) == 0) execl(executable.c_str(), executable.c_str(), nullptr);
        std::perror("starting the program");
        _exit(127);
    }
    setpgid(pid, pid); // also here, so that the group exists before anything is sent to it
    program->pid = pid;
    program->window = 0;
    program->errorOutput = errorOutput;
    // Clearing errorsAtEnd keeps a previous run's errors from being reported for this one.
    program->errorsAtEnd.clear();
    return true;
}

bool programRunning(const RunningProgram& program) {
    if (program.pid <= 0) return false;
    siginfo_t info = {};
    // Looked at without collecting it: waitForExit still gets the exit code.
    return waitid(P_PID, static_cast<id_t>(program.pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == 0;
}

std::string programErrors(const RunningProgram& program) {
    // After endProgram has closed the descriptor, the saved text is returned instead.
    if (program.errorOutput < 0) return program.errorsAtEnd;
    std::string text;
    char buffer[4096];
    ssize_t n;
    // Read by position: the program's writes move the shared file offset.
    while ((n = pread(program.errorOutput, buffer, sizeof buffer,
                      static_cast<off_t>(text.size()))) > 0)
        text.append(buffer, static_cast<size_t>(n));
    return text;
}

bool messageBoxShown(const RunningProgram& program, const std::string& caption) {
    // A "caption:" in the error output counts as a shown box, as does a shown window with that
    // title in the program's group.
    if (programErrors(program).find(caption + ":") != std::string::npos) return true;
    return program.pid > 0 && !programWindows(caption, program.pid).empty();
}

std::string messageBoxText(const RunningProgram& program, const std::string& caption) {
    std::string errors = programErrors(program), line = caption + ": ";
    size_t at = errors.find(line);
    if (at == std::string::npos) return "";
    at += line.size();
    // The text runs to the next newline. With no newline, find returns npos, npos - at exceeds the
    // rest, and substr takes everything to the end.
    return errors.substr(at, errors.find('\n', at) - at);
}

bool messageBoxWindowShown(const RunningProgram& program, const std::string& caption) {
    // Unlike messageBoxShown, this looks only at windows, not at the error output.
    return program.pid > 0 && !programWindows(caption, program.pid).empty();
}

void closeMessageBoxes(const RunningProgram& program, const std::string& caption) {
    if (program.pid <= 0) return;
    // Each window of the group with the caption gets the close request; nothing waits for the
    // windows to go.
    for (Window w : programWindows(caption, program.pid)) sendClose(w);
}

namespace {

// A BDF font with the name SDL's message box asks for ("-*-*-medium-r-normal--*-120-..."): one
// hollow box, which also stands for every character it lacks.
const char* const BoxFontName = "-orbwick-box-medium-r-normal--12-120-75-75-c-80-iso8859-1";
const char* const BoxFontGlyphs = "SIZE 12 75 75\nFONTBOUNDINGBOX 8 12 0 -2\n"
                                  "STARTPROPERTIES 3\nFONT_ASCENT 10\nFONT_DESCENT 2\n"
                                  "DEFAULT_CHAR 65\nENDPROPERTIES\nCHARS 1\nSTARTCHAR A\n"
                                  "ENCODING 65\nSWIDTH 666 0\nDWIDTH 8 0\nBBX 8 12 0 -2\nBITMAP\n"
                                  "FF\n81\n81\n81\n81\n81\n81\n81\n81\n81\n81\nFF\n"
                                  "ENDCHAR\nENDFONT\n";

// Remembers what lendMessageBoxFont changed so that giveBackMessageBoxFont can undo it; an empty
// folder means nothing is lent.
struct LentFont {
    std::string folder;                    // holds the font while it is lent
    std::vector<std::string> originalPath; // the server's font path before
};
LentFont Lent;

bool writeText(const std::string& path, const std::string& text) {
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f) return false;
    bool ok = std::fputs(text.c_str(), f) >= 0;
    // fclose is always called, and its failure also counts as a failed write.
    return std::fclose(f) == 0 && ok;
}

void setFontPath(const std::vector<std::string>& path) {
    std::vector<char*> dirs;
    for (const std::string& d : path) dirs.push_back(const_cast<char*>(d.c_str()));
    XSetFontPath(testDisplay(), dirs.data(), static_cast<int>(dirs.size()));
    // The sync makes the new path take effect before the font lookups that follow.
    XSync(testDisplay(), False);
}

} // namespace

bool lendMessageBoxFont() {
    Display* d = testDisplay();
    // Fails without a display. When a font is already lent, it succeeds again without lending
    // twice.
    if (!d || !Lent.folder.empty()) return d != nullptr;
    std::string pattern = temporaryDirectory() + "/vantor-e2e-font-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back(0);
    if (!mkdtemp(name.data())) return false;
    Lent.folder = name.data();
    int count = 0;
    char** path = XGetFontPath(d, &count);
    // The old path is saved before any change, so giving the font back restores it.
    Lent.originalPath.assign(path, path + count);
    if (path) XFreeFontPath(path);
    bool written =
        writeText(Lent.folder + "/box.bdf",
                  std::string("STARTFONT 2.1\nFONT ") + BoxFontName + "\n" + BoxFontGlyphs) &&
        writeText(Lent.folder + "/fonts.dir", std::string("1\nbox.bdf ") + BoxFontName + "\n");
    std::vector<std::string> lent = Lent.originalPath;
    lent.push_back(Lent.folder);
    // The font path changes only when both files were written.
    if (written) setFontPath(lent);
    int found = 0;
    // Listing the name checks that the server really reads the folder. With no match, the lending
    // is undone and false is returned.
    char** names = XListFonts(d, BoxFontName, 1, &found);
    if (names) XFreeFontNames(names);
    if (found == 0) giveBackMessageBoxFont();
    return found > 0;
}

void giveBackMessageBoxFont() {
    if (Lent.folder.empty()) return;
    setFontPath(Lent.originalPath);
    // The folder can be removed only after both files are gone.
    for (const char* file : {"/box.bdf", "/fonts.dir"}) std::remove((Lent.folder + file).c_str());
    rmdir(Lent.folder.c_str());
    Lent = LentFont();
}

bool findWindow(RunningProgram* program, const std::string& title, int timeoutMs) {
    if (!testDisplay()) return false;
    return waitUntil(
        [&] {
            std::vector<Window> found = programWindows(title, program->pid);
            // The first window found is taken. After a timeout, program->window is 0.
            program->window = found.empty() ? 0 : found[0];
            return program->window != 0;
        },
        timeoutMs);
}

std::string windowTitle(WindowId window) {
    std::string title;
    // _NET_WM_NAME in UTF-8 is tried first and WM_NAME second. An empty string means neither could
    // be read.
    if (readProperty(window, atom("_NET_WM_NAME"), atom("UTF8_STRING"), &title, nullptr))
        return title;
    char* name = nullptr;
    if (XFetchName(testDisplay(), window, &name) && name) {
        title = name;
        XFree(name);
    }
    return title;
}

std::vector<WindowId> windowsTitled(const std::string& start) {
    std::vector<Window> found;
    if (testDisplay())
        collectWindows(
            DefaultRootWindow(testDisplay()),
            [&](Window w) { return windowTitle(w).compare(0, start.size(), start) == 0; }, &found);
    return std::vector<WindowId>(found.begin(), found.end());
}

void endWindowOwners(const std::vector<WindowId>& windows) {
    if (!testDisplay()) return;
    // XKillClient closes the X connection of the client that created each window.
    for (WindowId w : windows) XKillClient(testDisplay(), w);
    XSync(testDisplay(), False);
}

bool clientSize(const RunningProgram& program, int* width, int* height) {
    XWindowAttributes a;
    if (!program.window || !XGetWindowAttributes(testDisplay(), program.window, &a)) return false;
    *width = a.width;
    *height = a.height;
    return true;
}

bool takeScreenshot(const RunningProgram& program, Screenshot* shot) {
    Display* d = testDisplay();
    XWindowAttributes a;
    if (!program.window || !XGetWindowAttributes(d, program.window, &a)) return false;
    // Reads the whole client area in the server's pixel format. A window that is not viewable or
    // reaches past the screen makes XGetImage fail, and false is returned.
    XImage* image = XGetImage(d, program.window, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
    if (!image) return false;
    shot->width = a.width;
    shot->height = a.height;
    shot->rgb.resize(static_cast<size_t>(a.width) * a.height * 3);
    uint8_t* out = shot->rgb.data();
    // Each pixel is split with the visual's channel masks into 8-bit red, green and blue.
    for (int y = 0; y < a.height; y++) {
        for (int x = 0; x < a.width; x++) {
            unsigned long pixel = XGetPixel(image, x, y);
            *out++ = static_cast<uint8_t>(channel(pixel, a.visual->red_mask));
            *out++ = static_cast<uint8_t>(channel(pixel, a.visual->green_mask));
            *out++ = static_cast<uint8_t>(channel(pixel, a.visual->blue_mask));
        }
    }
    XDestroyImage(image);
    return true;
}

bool waitForScreenshot(const RunningProgram& program, Screenshot* shot,
                       const std::function<bool(const Screenshot&)>& check, int timeoutMs) {
    // shot keeps the last screenshot taken even when the wait fails, so a failing test can still
    // write it out.
    return waitUntil([&] { return takeScreenshot(program, shot) && check(*shot); }, timeoutMs);
}

bool writePpm(const Screenshot& shot, const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    // Binary PPM: a text header with width, height and the maximum 255, then the rgb bytes exactly
    // as stored.
    std::fprintf(f, "P6\n%d %d\n255\n", shot.width, shot.height);
    bool ok = std::fwrite(shot.rgb.data(), 1, shot.rgb.size(), f) == shot.rgb.size();
    return std::fclose(f) == 0 && ok;
}

bool waitUntil(const std::function<bool()>& condition, int timeoutMs) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // The condition runs before the deadline is checked, so a timeout of 0 still tries once,
        // and a sleep that crosses the deadline is followed by one last try.
        if (condition()) return true;
        if (std::chrono::steady_clock::now() >= end) return false;
        sleepMs(20);
    }
}

void screenSize(int* width, int* height) {
    Display* d = testDisplay();
    *width = d ? DisplayWidth(d, DefaultScreen(d)) : 0;
    *height = d ? DisplayHeight(d, DefaultScreen(d)) : 0;
}

bool focusWindow(const RunningProgram& program) {
    Display* d = testDisplay();
    // RevertToParent passes the focus to the parent if the window is unmapped. The wait below
    // allows up to 5 s for the server to report the focus.
    XSetInputFocus(d, program.window, RevertToParent, CurrentTime);
    XSync(d, False);
    return waitUntil(
        [&] {
            Window focus = 0;
            int revert;
            XGetInputFocus(d, &focus, &revert);
            return focus == program.window;
        },
        5000);
}

void focusDesktop() {
    // Moving the focus to the root window takes the keyboard from the program; nothing waits for
    // the change.
    XSetInputFocus(testDisplay(), DefaultRootWindow(testDisplay()), RevertToParent, CurrentTime);
    XSync(testDisplay(), False);
}

void pressChord(std::initializer_list<KeySymbol> keys) {
    // Keys go down in the given order and come up in reverse, each event 5 ms after the one
    // before. For example, Control then Return go down, and Return then Control come up.
    for (KeySymbol k : keys) keyEvent(k, true, KeyEventGap);
    for (auto k = std::rbegin(keys); k != std::rend(keys); ++k) keyEvent(*k, false, KeyEventGap);
    XSync(testDisplay(), False);
}

void pressKey(KeySymbol key) {
    pressChord({key});
}

void holdKey(KeySymbol key, int milliseconds) {
    keyEvent(key, true, KeyEventGap);
    // The release is scheduled the given milliseconds after the press on the server's clock; this
    // call does not wait that long.
    keyEvent(key, false, static_cast<unsigned long>(milliseconds));
    XSync(testDisplay(), False);
}

void moveMouse(const RunningProgram& program, int x, int y) {
    int rootX, rootY;
    rootPosition(program, x, y, &rootX, &rootY);
    XTestFakeMotionEvent(testDisplay(), DefaultScreen(testDisplay()), rootX, rootY, CurrentTime);
    XSync(testDisplay(), False);
}

void clickAt(const RunningProgram& program, int x, int y) {
    moveMouse(program, x, y);
    pressButton(Button1, true);
    pressButton(Button1, false);
}

void rightDrag(const RunningProgram& program, int x0, int y0, int x1, int y1) {
    moveMouse(program, x0, y0);
    pressButton(Button3, true);
    const int steps = 8;
    // Eight steps by integer division, the last one exactly at (x1, y1). For example, 0 to 100
    // passes 12, 25, 37 and so on up to 100.
    for (int i = 1; i <= steps; i++)
        moveMouse(program, x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps);
    pressButton(Button3, false);
}

void turnWheel(int notches) {
    // Button 4 is used for positive notches and button 5 for negative ones, each notch a press and
    // a release; 0 notches sends nothing.
    unsigned int button = notches >= 0 ? Button4 : Button5;
    for (int i = 0; i < (notches >= 0 ? notches : -notches); i++) {
        pressButton(button, true);
        pressButton(button, false);
    }
}

void resizeWindow(const RunningProgram& program, int width, int height) {
    XResizeWindow(testDisplay(), program.window, static_cast<unsigned>(width),
                  static_cast<unsigned>(height));
    // The request is only flushed, not waited for; the new size has to be awaited with screenshots
    // or clientSize.
    XFlush(testDisplay());
}

void closeWindow(const RunningProgram& program) {
    sendClose(program.window);
}

bool waitForExit(RunningProgram* program, int timeoutMs, int* exitCode) {
    if (program->pid <= 0) return false;
    int status = 0;
    // The wait ends as soon as waitpid collects this pid, and status is the program's own, not
    // that of the processes it started.
    bool ended = waitUntil([&] { return waitpid(program->pid, &status, WNOHANG) == program->pid; },
                           timeoutMs);
    // The group is killed either way, including after a normal exit, so that nothing the program
    // started stays running.
    endGroup(program->pid);
    endProgram(program);
    if (!ended) return false;
    *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return true;
}

void stopProgram(RunningProgram* program) {
    if (program->pid <= 0) return;
    endGroup(program->pid);
    endProgram(program);
}

void pauseProgram(const RunningProgram& program) {
    // The signal goes to the program's own pid only, not to its group; resumeProgram undoes it
    // with SIGCONT.
    if (program.pid > 0) kill(program.pid, SIGSTOP);
}

void resumeProgram(const RunningProgram& program) {
    if (program.pid > 0) kill(program.pid, SIGCONT);
}
