// Placeholder until the SDL2 window backend lands: no window can be made yet.
#include "platform/i_platform.h"

bool platformCreateWindow(int, int, const char*) {
    return false;
}
void platformShowWindow() {}
void platformDestroyWindow() {}
void platformSetTitle(const char*) {}
void platformScreenSize(int* w, int* h) {
    *w = *h = 0;
}
void platformClientSize(int* w, int* h) {
    *w = *h = 0;
}
void platformPresent(const uint8_t*, int, int, int, const PaletteColour*) {}
void platformRequestRepaint() {}
bool platformPeekMessage() {
    return false;
}
bool platformGetMessage(WindowMessage*) {
    return false;
}
void platformWaitMessage(int) {}
void platformPostQuit(int) {}
void platformStartTimer(int, int) {}
void platformStopTimer(int) {}
uint32_t platformMilliseconds() {
    return 0;
}
bool platformKeyHeld(int) {
    return false;
}
void platformCursorPosition(int* x, int* y) {
    *x = *y = 0;
}
void platformSetCursor(CursorShape) {}
void platformCaptureMouse(bool) {}
void platformMessageBox(const char*, const char*) {}
bool platformSetClipboardText(const char*) {
    return false;
}
void platformAcceptDroppedFiles() {}
bool platformDroppedFile(char*, size_t) {
    return false;
}
