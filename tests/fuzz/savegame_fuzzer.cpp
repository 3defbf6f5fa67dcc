// Whole save files as the window program loads them: header, marker search, checksum,
// unscrambling and unpacking, then the commander placed on the map and the screens after a load.
#include "fuzz/savegame_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    savegame_checks::loadAndShow("savegame", data, size);
    return 0;
}
