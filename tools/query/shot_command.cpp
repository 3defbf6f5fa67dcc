// shot: the window program without a window, fed an input script, its last frame as a PNG.
#include "tools/query/query.h"

#include "base/viewstate.h"
#include "platform/i_memory.h"
#include "tools/shot/shot.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

// WIDTHxHEIGHT, each 1..16384 in decimal. Numbers past the range of long fail too (a scanf
// conversion would be undefined for them).
bool sizeArgument(const char* text, int* width, int* height) {
    // strtol sets errno only on overflow, so errno is cleared first; "800x600" gives 800 with end
    // at 'x', then 600 with end at the terminator.
    char* end;
    errno = 0;
    long w = std::strtol(text, &end, 10);
    if (errno || end == text || *end != 'x') return false;
    const char* second = end + 1;
    long h = std::strtol(second, &end, 10);
    if (errno || end == second || *end) return false;
    // A sign is accepted by strtol, so "-5x10" parses and is rejected here.
    if (w < 1 || h < 1 || w > 16384 || h > 16384) return false;
    *width = static_cast<int>(w);
    *height = static_cast<int>(h);
    return true;
}

int shot(int argc, char** argv) {
    int width = 640, height = 480;
    const char* input = nullptr;
    const char* out = nullptr;
    for (int i = 1; i < argc; i++) {
        if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc) {
            if (!sizeArgument(argv[++i], &width, &height))
                return queryFail("--size takes WIDTHxHEIGHT: %s", argv[i]);
        } else if (std::strcmp(argv[i], "--input") == 0 && i + 1 < argc) {
            input = argv[++i];
        } else if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) {
            out = argv[++i];
        } else {
            return queryFail("shot: unexpected argument %s", argv[i]);
        }
    }
    if (!out) return queryFail("shot needs --out FILE.png");
    // Without --input the script stays empty, so the PNG holds the frame left by start-up's ticks.
    std::string script;
    if (input) {
        std::ifstream file(input, std::ios::binary);
        if (!file) return queryFail("cannot read the input script %s", input);
        std::ostringstream text;
        text << file.rdbuf();
        script = text.str();
    }
    if (!shotStart(width, height)) return queryFail("start-up failed: no window could be made");
    std::string error;
    if (!shotRunScript(script, &error)) return queryFail("%s", error.c_str());
    // The record of the in-memory platform after the script: its title, message boxes and
    // clipboard texts print before the frame is written.
    const MemoryRecord& record = memoryRecord();
    std::printf("title\t%s\n", escapeText(record.title.c_str()).c_str());
    std::printf("screen\t%d\n", static_cast<int>(View.screen));
    for (const std::string& m : record.messageBoxes)
        std::printf("message\t%s\n", escapeText(m.data(), m.size()).c_str());
    for (const std::string& c : record.clipboard)
        std::printf("clipboard\t%s\n", escapeText(c.data(), c.size()).c_str());
    // A write failure goes straight to standard error with exit 1, not through queryFail, so it is
    // not reported as bad arguments.
    if (!writeFramePng(out)) {
        std::fprintf(stderr, "vantor-query: cannot write %s\n", out);
        return 1;
    }
    return 0;
}

} // namespace

QUERY_COMMAND("shot", "[--size WxH] [--input FILE] --out FILE.png", shot);
