// What the fuzz targets share: the input as a file for the readers that open files by name, and
// the window program running on the in-memory platform, to show what a reader loaded.
#pragma once

#include "app/shell.h"
#include "base/viewstate.h"
#include "galaxy/sector.h"
#include "platform/i_memory.h"
#include "tools/shot/shot.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

// The input as a file, for the readers that open files by name: "/tmp/vantor-fuzz-NAME-PID",
// written for one input and removed when that input is done. Nothing else is ever written.
struct FuzzInputFile {
    std::string path;

    FuzzInputFile(const char* name, const uint8_t* data, size_t size)
        : path("/tmp/vantor-fuzz-" + std::string(name) + "-" + std::to_string(getpid())) {
        FILE* file = std::fopen(path.c_str(), "wb");
        if (!file) std::abort(); // the target cannot work at all
        if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
        std::fclose(file);
    }
    ~FuzzInputFile() { std::remove(path.c_str()); }
    FuzzInputFile(const FuzzInputFile&) = delete;
    FuzzInputFile& operator=(const FuzzInputFile&) = delete;
};

// The window program on the in-memory platform with a small client area, to keep frames cheap.
// Start-up (in the current directory, as the real program does; the fuzz runs start in the build
// folder, which holds no configuration, model or survey file) is the slow part, so it runs once
// per process; before each input the view and the input state go back to what start-up sets.
inline void fuzzProgram() {
    static bool started = false;
    if (!started && !shotStart(320, 240)) std::abort();
    started = true;
    resetInputState();
    resetViewState();
    galaxyVariant = 1;
}

// Runs input-script lines as a user would type them; a line the script reader refuses is a
// fault of the target itself.
inline void fuzzRun(const char* script) {
    std::string error;
    if (!shotRunScript(script, &error)) {
        std::fprintf(stderr, "bad fuzz script: %s\n", error.c_str());
        std::abort();
    }
}

// Stops the target on a broken promise of a reader, with the reason.
#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition);     \
            std::abort();                                                                          \
        }                                                                                          \
    } while (0)
