/*
 * Appends to a fixed-size page. Whatever would pass its last byte is cut, so the terminator always
 * fits.
 */
#include "base/pagetext.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

void clearPage(PageText& page) {
    page.length = 0;
    page.text[0] = 0;
}

void appendBytes(PageText& page, const char* bytes, size_t count) {
    // One byte is kept back for the terminator, so a full page holds Room - 1 characters.
    size_t room = PageText::Room - 1 - page.length;
    if (count > room) count = room;
    std::memcpy(page.text + page.length, bytes, count);
    page.length += count;
    page.text[page.length] = 0;
}

void appendText(PageText& page, const char* text) {
    appendBytes(page, text, std::strlen(text));
}

void appendChar(PageText& page, char c) {
    appendBytes(page, &c, 1);
}

void appendFormat(PageText& page, const char* format, ...) {
    size_t room = PageText::Room - page.length;
    va_list args;
    va_start(args, format);
    // vsnprintf is given the room with the terminator included. When output is cut, n is at least
    // room, so the length becomes room - 1. From a length of 65530 with n = 10, the length becomes
    // 65535.
    int n = std::vsnprintf(page.text + page.length, room, format, args);
    va_end(args);
    if (n < 0) {
        // On a formatting error the length is unchanged and the terminator is restored.
        page.text[page.length] = 0;
        return;
    }
    page.length += static_cast<size_t>(n) < room ? static_cast<size_t>(n) : room - 1;
}
