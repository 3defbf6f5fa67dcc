// The configuration file as start-up reads it, then every screen, whose layouts follow what it
// set (font sizes above all): the title, the star map, the trade and planet pages, help, the
// database, the commander report, the orbit view, the galaxy overview and the save-game list.
// Slower than the reader alone, so a target of its own.
#include "fuzz/config_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInputFile input("config_screens", data, size);
    const char* path = input.path.c_str();
    fuzzProgram();
    // Start-up's part between the window and the first frame.
    config_checks::readConfiguration(path);
    initFonts();
    completePalette();
    // Through the screens and back to the star map each time.
    fuzzRun("tick 1\n"
            "key 1\n"
            "key d\n"
            "key h\n"
            "key h\n"
            "key d\n"
            "key p\n"
            "key p\n"
            "key i\n"
            "key i\n"
            "key q\n"
            "key p\n"
            "key p\n"
            "key q\n"
            "key m\n"
            "tick 2\n"
            "key m\n"
            "key l\n");
    return 0;
}
