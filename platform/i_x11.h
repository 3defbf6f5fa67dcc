// What the SDL window needs to know of X11 itself. Kept apart from i_platform.h: Xlib's macros
// (None, CursorShape, ...) clash with the platform's own names.
#pragma once

struct SDL_Window;

// True when the window is shown by an X server without a window manager that takes requests for
// the whole screen (a bare server, as in a kiosk or a test). False on Wayland, and when a window
// manager runs.
bool bareX11Server(SDL_Window* window);
