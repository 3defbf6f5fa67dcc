// The entry point of the window program.
#include "app/shell.h"

#include <cstdio>
#include <cstring>

namespace {

const char Usage[] =
    "Usage: vantor-orbwick [--help | --version]\n"
    "\n"
    "Explores the galaxy of the space-trading game Vantor in one window.\n"
    "\n"
    "The configuration VantorOrbwick.cfg is read from the current folder, else from\n"
    "$XDG_CONFIG_HOME/vantor-orbwick (~/.config/vantor-orbwick), else the installed example.\n"
    "F11 or Alt+Enter switches to the whole screen. \"man vantor-orbwick\" tells more.\n";

} // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; i++) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(Usage, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::puts("vantor-orbwick " VANTOR_VERSION);
            return 0;
        }
        std::fprintf(stderr, "vantor-orbwick: unknown option \"%s\"\n%s", argv[i], Usage);
        return 2;
    }
    // Without a window there is nothing to run: that is a failure (the platform said why).
    if (!startUp(true)) return 1;
    return runMainLoop();
}
