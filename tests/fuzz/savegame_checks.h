// What the two save-game targets check around a load: a file that does not load changes
// nothing, one that loads places the commander soundly, and the screens shown after a load (the
// commander report, the orbit view, the star map and a trade page) are drawn from it.
#pragma once

#include "fuzz/fuzz_support.h"

#include "app/savegames.h"
#include "app/shell.h"
#include "commander/report.h"
#include "commander/savegame.h"
#include "model/orbitview.h"
#include "support/savefile_writer.h"

#include <cstring>
#include <vector>

namespace savegame_checks {

// The state a load may change.
struct Loaded {
    std::vector<uint8_t> commander, objects;
    int32_t tradeCentre, sectorX, sectorY, offsetX, offsetY, tradeCentrePos[3];
    int32_t centredStar, hyperspaceRange, orbitFocus;
    std::string title;
    bool crcOk;

    bool operator==(const Loaded& o) const {
        return commander == o.commander && objects == o.objects && tradeCentre == o.tradeCentre &&
               sectorX == o.sectorX && sectorY == o.sectorY && offsetX == o.offsetX &&
               offsetY == o.offsetY &&
               std::memcmp(tradeCentrePos, o.tradeCentrePos, sizeof tradeCentrePos) == 0 &&
               centredStar == o.centredStar && hyperspaceRange == o.hyperspaceRange &&
               orbitFocus == o.orbitFocus && title == o.title && crcOk == o.crcOk;
    }
};

inline Loaded loadedState() {
    Loaded s;
    if (CommanderBlock) s.commander.assign(CommanderBlock, CommanderBlock + CommanderBlockSize);
    if (ObjectTable) s.objects.assign(ObjectTable, ObjectTable + ObjectTableSize);
    s.tradeCentre = View.tradeCentre;
    s.sectorX = View.sectorX;
    s.sectorY = View.sectorY;
    s.offsetX = View.offsetX;
    s.offsetY = View.offsetY;
    std::memcpy(s.tradeCentrePos, View.tradeCentrePos, sizeof s.tradeCentrePos);
    s.centredStar = View.centredStar;
    s.hyperspaceRange = View.hyperspaceRange;
    s.orbitFocus = orbitFocus;
    s.title = memoryRecord().title;
    s.crcOk = SaveGameCrcOk;
    return s;
}

// A commander in a ship with a drive, loaded before every input, so that a failed load has
// something to leave alone.
inline const Bytes& earlierSave() {
    static Bytes file;
    if (file.empty()) {
        SaveFilePlan plan = newSaveFile();
        putU32(plan.commander, 266, makeSystemId(HomeSectorX, HomeSectorY, 0));
        putU32(plan.commander, 178, makeSystemId(HomeSectorX + 1, HomeSectorY, 0));
        putU32(plan.commander, 192, 3);
        putText(plan.commander, 21842, "Earlier");
        for (const ShipType& t : ShipTypes)
            if (t.divisor && t.model <= 465) {
                putU32(plan.objects, recordOffset(3) + 130, t.model);
                break;
            }
        plan.objects[recordOffset(3) + 208] = 4;
        putText(plan.objects, recordOffset(3) + 292, "EA-123");
        file = buildSaveFile(plan);
    }
    return file;
}

// Loads the input file (already written to path) after the earlier save, checks, and shows it.
inline void loadAndShow(const char* name, const uint8_t* data, size_t size) {
    fuzzProgram();
    const Bytes& earlier = earlierSave();
    {
        FuzzInputFile file(name, earlier.data(), earlier.size());
        if (!openSaveGameFile(file.path.c_str())) std::abort();
    }
    Loaded before = loadedState();
    FuzzInputFile input(name, data, size);
    const char* path = input.path.c_str();
    size_t messagesBefore = memoryRecord().messageBoxes.size();

    bool loaded = openSaveGameFile(path);

    const std::vector<std::string>& messages = memoryRecord().messageBoxes;
    FUZZ_CHECK(messages.size() - messagesBefore <= 1);
    if (messages.size() > messagesBefore) FUZZ_CHECK(messages.back() == "Warning: CRC error!");
    if (!loaded) {
        FUZZ_CHECK(loadedState() == before);
        return;
    }
    const char* fileName = std::strrchr(path, '/') + 1;
    FUZZ_CHECK(memoryRecord().title == std::string(WindowTitle) + " - [" + fileName + "]");
    FUZZ_CHECK(View.tradeCentre == static_cast<int32_t>(readU32(CommanderBlock + 266)));
    FUZZ_CHECK(View.centredStar == NoSystem);
    FUZZ_CHECK(View.hyperspaceRange >= -1);
    FUZZ_CHECK(orbitFocus >= 0 && orbitFocus < ObjectSlots);
    FUZZ_CHECK(View.offsetX >= -256 && View.offsetX <= 256);
    FUZZ_CHECK(View.offsetY >= -256 && View.offsetY <= 256);

    // What the program shows after a load: the report, then the orbit view (all ships and the
    // player's only), back to the report, the star map, the trade centre and a trade page.
    View.screen = CommanderReport;
    buildCommanderReport(View.page);
    fuzzRun("tick 1\n"
            "key p\n"
            "tick 2\n"
            "key s\n"
            "key p\n"
            "key q\n"
            "key c\n"
            "key d\n");
}

} // namespace savegame_checks
