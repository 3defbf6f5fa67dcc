// The entry point of the window program.
#include "app/shell.h"

int main() {
    if (!startUp()) return 0;
    return runMainLoop();
}
