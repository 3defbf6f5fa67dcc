// Clipboard export: the trade page goes over as it is; the planet tree is flattened into the
// lines that are shown (expanded branches and opened details only), without level escapes.
#include "commander/clipboard.h"

#include "galaxy/planetpage.h"
#include "platform/i_platform.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr int32_t Expanded = 1;
constexpr int32_t DetailsShown = 2;

// Calls visit(row) for each row that is shown; returns how many row indices the walk passed,
// shown or hidden under a collapsed row.
template <typename Visit>
int32_t walkShownRows(Visit visit) {
    int32_t i = 0;
    while (i < MaxBodies && BodyTree[i].title) {
        const BodyTreeEntry& row = BodyTree[i++];
        visit(row);
        if (row.flags & Expanded) continue;
        while (i < MaxBodies && BodyTree[i].title && BodyTree[i].depth > row.depth) i++;
    }
    return i;
}

bool showsDetail(const BodyTreeEntry& row) {
    return row.detail && (row.flags & DetailsShown);
}

// Appends a detail text, turning each carriage return into carriage return + line feed.
char* appendLines(char* out, const char* text) {
    for (; *text; text++) {
        *out++ = *text;
        if (*text == '\r') *out++ = '\n';
    }
    return out;
}

// Deletes each level escape: the byte 3 with the byte after it (a 3 at the end alone).
void removeLevelEscapes(char* text) {
    char* out = text;
    for (const char* in = text; *in; in++) {
        if (*in != 3) {
            *out++ = *in;
        } else if (in[1]) {
            in++;
        }
    }
    *out = 0;
}

} // namespace

void copyTextToClipboard(const char* text) {
    // A busy clipboard keeps what it had; nothing is reported.
    if (text) platformSetClipboardText(text);
}

char* planetTreeText() {
    size_t size = 0;
    int32_t passed = walkShownRows([&](const BodyTreeEntry& row) {
        size += std::strlen(row.title) + 2;
        if (!showsDetail(row)) return;
        size += std::strlen(row.detail) + 2;
        for (const char* p = row.detail; *p; p++)
            if (*p == '\r') size += 2;
    });
    char* text = static_cast<char*>(std::malloc(size + 16 * static_cast<size_t>(passed) + 1));
    if (!text) return nullptr;
    char* end = text;
    walkShownRows([&](const BodyTreeEntry& row) {
        size_t length = std::strlen(row.title);
        std::memcpy(end, row.title, length);
        end += length;
        *end++ = '\r', *end++ = '\n';
        if (!showsDetail(row)) return;
        end = appendLines(end, row.detail);
        *end++ = '\r', *end++ = '\n';
    });
    *end = 0;
    removeLevelEscapes(text);
    return text;
}

void copyPlanetTree() {
    char* text = planetTreeText();
    if (!text) return;
    copyTextToClipboard(text);
    std::free(text);
}
