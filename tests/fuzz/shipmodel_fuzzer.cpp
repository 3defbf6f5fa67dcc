// The ship-model file, dropped on the title screen as a user would drop any file: it loads whole
// or not at all, with one of the reader's own messages, and the turning ship is drawn from it.
#include "fuzz/fuzz_support.h"

#include "model/shipmodel.h"

#include <cstring>

namespace {

const char* const ModelMessages[] = {"no nverts", "bad nverts",     "no nfaces", "bad nfaces",
                                     "vertex",    "no more vertex", "faces",     "no more faces"};

bool isModelMessage(const std::string& text) {
    for (const char* m : ModelMessages)
        if (text == m) return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInputFile input("shipmodel", data, size);
    const char* path = input.path.c_str();
    fuzzProgram();
    freeShipModel(&TitleShip);
    size_t messagesBefore = memoryRecord().messageBoxes.size();

    // The drop loads the file in place of the model and draws the title screen with it; a few
    // ticks turn the ship.
    std::string drop = std::string("drop ") + path + "\ntick 4\n";
    fuzzRun(drop.c_str());

    const ShipModel& m = TitleShip;
    const std::vector<std::string>& messages = memoryRecord().messageBoxes;
    FUZZ_CHECK(messages.size() - messagesBefore <= 1);
    if (messages.size() > messagesBefore) {
        FUZZ_CHECK(isModelMessage(messages.back()));
        FUZZ_CHECK(m.vertexCount == 0 && m.faceCount == 0 && !m.vertices && !m.faces);
    } else {
        FUZZ_CHECK(m.vertexCount >= 0 && m.faceCount >= 0 && m.vertices && m.faces);
    }
    return 0;
}
