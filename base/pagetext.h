// A page of text built by appending: the trade page, the commander report, notices.
// Appends never write past the page's room: what does not fit is cut, and the text stays
// NUL-terminated.
#pragma once

#include <cstddef>

struct PageText {
    static constexpr size_t Room = 65536; // bytes, terminator included
    char text[Room];
    size_t length;
};

void clearPage(PageText& page);
void appendText(PageText& page, const char* text);
void appendBytes(PageText& page, const char* bytes, size_t count);
void appendChar(PageText& page, char c);
// printf-style; the result is cut at the page's room.
void appendFormat(PageText& page, const char* format, ...) __attribute__((format(printf, 2, 3)));
