// Asks the X server whether a window manager runs, the way window managers announce themselves:
// the root window names a check window that names itself again.
#include "platform/i_x11.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

// The window that a window property names, or None.
Window windowProperty(Display* display, Window window, Atom property) {
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    Window named = None;
    if (XGetWindowProperty(display, window, property, 0, 1, False, XA_WINDOW, &type, &format,
                           &count, &after, &data) == Success &&
        data && type == XA_WINDOW && format == 32 && count == 1)
        named = *reinterpret_cast<Window*>(data);
    if (data) XFree(data);
    return named;
}

} // namespace

bool bareX11Server(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return false;
    Display* display = info.info.x11.display;
    Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return true;
    Window wm = windowProperty(display, DefaultRootWindow(display), check);
    // A window manager that ended leaves the root's property behind, naming a window that is
    // gone; reading that window's own property then fails, which a silenced error handler hides.
    if (wm == None) return true;
    int (*previous)(Display*, XErrorEvent*) =
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    Window again = windowProperty(display, wm, check);
    XSync(display, False);
    XSetErrorHandler(previous);
    return again != wm;
}
