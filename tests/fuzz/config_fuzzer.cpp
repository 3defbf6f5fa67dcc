// The configuration file alone: whatever the text, the reader keeps its promises (see
// config_checks.h).
#include "fuzz/config_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInputFile input("config", data, size);
    const char* path = input.path.c_str();
    memoryReset(); // no window is needed; this only forgets the earlier message boxes
    config_checks::readConfiguration(path);
    return 0;
}
