// savegame and report: load a save file as the window program does and print what the load set,
// or the commander status report written from it.
#include "tools/query/query.h"

#include "app/savegames.h"
#include "base/viewstate.h"
#include "commander/report.h"
#include "commander/savegame.h"
#include "model/orbitview.h"
#include "platform/i_memory.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The window program's state just after start-up, then the load.
bool loadAsTheProgramDoes(const char* path) {
    resetViewState();
    return openSaveGameFile(path);
}

int savegame(int argc, char** argv) {
    if (argc != 2) return queryFail("savegame takes one FILE");
    if (!loadAsTheProgramDoes(argv[1])) {
        std::printf("not loaded\n");
        return 1;
    }
    std::printf("crc\t%s\n", SaveGameCrcOk ? "ok" : "error");
    std::printf("tradeCentre\t%s\n", word(static_cast<uint32_t>(View.tradeCentre)).c_str());
    std::printf("focus\t%s\n", word(loadedMapFocus()).c_str());
    std::printf("sector\t%d\t%d\n", View.sectorX, View.sectorY);
    std::printf("offsets\t%d\t%d\n", View.offsetX, View.offsetY);
    std::printf("tradeCentrePos\t%d\t%d\t%d\n", View.tradeCentrePos[0], View.tradeCentrePos[1],
                View.tradeCentrePos[2]);
    std::printf("hyperspaceRange\t%d\n", View.hyperspaceRange);
    std::printf("orbitFocus\t%d\n", orbitFocus);
    std::printf("title\t%s\n", escapeText(memoryRecord().title.c_str()).c_str());
    return 0;
}

// The report as a reader sees it: level escapes dropped, line breaks, the cent sign.
std::string readableText(const char* text) {
    std::string out;
    for (const char* p = text; *p; p++) {
        if (*p == 3) {
            if (p[1]) p++;
        } else if (*p == '\r') {
            out += '\n';
        } else if (static_cast<unsigned char>(*p) == 0xA2) {
            out += "\xC2\xA2";
        } else {
            out += *p;
        }
    }
    return out;
}

int report(int argc, char** argv) {
    const char* path = nullptr;
    bool exact = false;
    for (int i = 1; i < argc; i++) {
        if (std::strcmp(argv[i], "--exact") == 0)
            exact = true;
        else if (!path)
            path = argv[i];
        else
            return queryFail("report: unexpected argument %s", argv[i]);
    }
    if (!path) return queryFail("report takes FILE [--exact]");
    bool loaded = loadAsTheProgramDoes(path);
    buildCommanderReport(View.page);
    if (exact)
        std::printf("%s\n", escapeText(View.page.text, View.page.length).c_str());
    else
        std::printf("%s\n", readableText(View.page.text).c_str());
    return loaded ? 0 : 1;
}

} // namespace

QUERY_COMMAND("savegame", "FILE", savegame);
QUERY_COMMAND("report", "FILE [--exact]", report);
