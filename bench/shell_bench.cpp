// Whole frames as the program composes them: the real start-up, window procedure and frame
// composer on the in-memory platform (the headless driver), then composeFrame in a loop. Each
// frame is cleared, drawn from scratch and handed to the platform, as on every repaint.
// Aims at 640 x 480: the title screen well under 1 ms, every near star-map view under 2 ms,
// the far view (distance 20000) under 16 ms, the full galaxy overview under 10 ms. Larger: the
// far view's steady frames (a drag) at most 8 ms at 1920 x 1080 and 16 ms at 3840 x 2160, its
// first frame at most 30 ms on 2 cores, the near view (distance 1800) at most 2 ms steady at
// 1920 x 1080 (with a colour mode at most a fifth more), and a Find that misses in the core at
// most 5 ms.
#include "app/entry.h"
#include "app/features.h"
#include "app/shell.h"
#include "app/starmap.h"
#include "base/viewstate.h"
#include "galaxy/sector.h"
#include "galaxy/sectorcache.h"
#include "platform/i_memory.h"
#include "tools/shot/shot.h"

// The tests' temporary folders, compiled into the bench as well.
#include "support/savefile_writer.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace {

std::string sourceFolder() {
    std::string here = __FILE__;
    return here.substr(0, here.rfind("bench/"));
}

// The folder the program starts in decides the font and the title ship: an empty folder gives
// the bitmap font and no ship; with dravok.dat the ship turns; the shipped run/ folder adds its
// configuration, which names the DejaVu outline fonts.
enum StartFolder { BitmapNoShip, BitmapShip, RunFolder };

struct Folders {
    TempFolder empty, withShip;
    Folders() {
        std::ifstream in(sourceFolder() + "run/dravok.dat", std::ios::binary);
        Bytes ship((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        withShip.write("dravok.dat", ship);
    }
};

std::string folderPath(StartFolder folder) {
    static Folders folders;
    switch (folder) {
    case BitmapNoShip: return folders.empty.path;
    case BitmapShip: return folders.withShip.path;
    default: return sourceFolder() + "run";
    }
}

// Starts the program in the folder at the given size and runs the script. Skips the benchmark,
// with the reason, when anything goes other than planned.
bool startProgram(benchmark::State& state, StartFolder folder, int width, int height,
                  const char* script) {
    char here[4096];
    if (!getcwd(here, sizeof here) || chdir(folderPath(folder).c_str()) != 0) {
        state.SkipWithError("cannot enter the start folder");
        return false;
    }
    bool started = shotStart(width, height);
    if (chdir(here) != 0 || !started) {
        state.SkipWithError("start-up failed");
        return false;
    }
    if (!memoryRecord().messageBoxes.empty()) {
        // A missing font or ship model would make the frame a different one.
        state.SkipWithError(memoryRecord().messageBoxes[0].c_str());
        return false;
    }
    std::string error;
    if (!shotRunScript(script, &error)) {
        state.SkipWithError(error.c_str());
        return false;
    }
    return true;
}

// Composes frames until the timing ends; a few first frames let the toolbar finish sliding and
// fill the glyph caches. setUp runs once before, eachFrame before every frame.
template <typename SetUp, typename EachFrame>
void composeFrames(benchmark::State& state, SetUp setUp, EachFrame eachFrame) {
    setUp();
    for (int i = 0; i < 20; i++) {
        eachFrame();
        composeFrame();
    }
    for (auto _ : state) {
        eachFrame();
        composeFrame();
    }
}

void noChange() {}

struct Size {
    int width, height;
    const char* name;
};
const Size Sizes[2] = {{640, 480, "640x480"}, {1920, 1080, "1920x1080"}};

// ---- Title screen ----------------------------------------------------------------------------

void titleFrame(benchmark::State& state, StartFolder folder, Size size) {
    if (!startProgram(state, folder, size.width, size.height, "")) return;
    composeFrames(state, noChange, [] {
        // Past the fading notes, the credit line in view; the ship still turns every frame.
        tickCount = 200;
    });
}

// ---- Star map --------------------------------------------------------------------------------

struct MapPlace {
    int32_t sectorX, sectorY; // -1: the start-up view (home, offsets 0, -32)
    int32_t distance;
};

// The densest places were found by summing the star counts of the sectors that each view size
// draws (19 x 15 sectors near, 321 x 241 far at 640 x 480; 55 x 31 and 961 x 541 at
// 1920 x 1080) over every centre in the galaxy; all lie in the core around (4096, 4096), with
// four to five times the stars of the same views at home. The player reaches any sector with the
// sector entry of the status line.
struct MapCase {
    const char* name;
    MapPlace at[2]; // for 640 x 480 and 1920 x 1080
};
const MapCase MapCases[] = {
    {"StartUpView", {{-1, -1, 300}, {-1, -1, 300}}},
    {"Near1800/home", {{HomeSectorX, HomeSectorY, 1800}, {HomeSectorX, HomeSectorY, 1800}}},
    {"Near1800/densest", {{3725, 4276, 1800}, {4506, 4144, 1800}}},
    {"Far20000/home", {{HomeSectorX, HomeSectorY, 20000}, {HomeSectorX, HomeSectorY, 20000}}},
    {"Far20000/densest", {{4364, 4085, 20000}, {4044, 4095, 20000}}},
};

void starMapFrame(benchmark::State& state, MapPlace place, Size size) {
    // Any key but a menu key on the title screen opens the start-up view.
    if (!startProgram(state, BitmapNoShip, size.width, size.height, "key space\ntick 20")) return;
    composeFrames(
        state,
        [place] {
            if (place.sectorX < 0) return;
            // What the sector entry and the zoom keys leave.
            View.sectorX = place.sectorX;
            View.sectorY = place.sectorY;
            View.offsetX = 0;
            View.offsetY = 0;
            View.mapDistance = place.distance;
        },
        noChange);
    state.counters["sectors"] = mapSectorsDrawn;
}

// A drag across the densest places: every frame moves the view as a mouse drag does, by a few
// pixels (near) or by one sector (far), back and forth so that it stays where it is densest.
// Steady frames draw from the sectors the frames before fetched; a cold frame is the first of
// its view, every sector fetched anew (the cache and the map's kept sectors emptied before it).
struct DragCase {
    const char* name;
    MapPlace at;
    Size size;
    int32_t step;   // map units per frame (near) ...
    bool bySectors; // ... or one sector per frame (far)
};
const Size Size4K = {3840, 2160, "3840x2160"};
const DragCase DragCases[] = {
    {"Near1800/densest/1920x1080", {4506, 4144, 1800}, Sizes[1], 24, false},
    {"Near1800/densest/3840x2160", {4506, 4144, 1800}, Size4K, 24, false},
    {"Far8000/densest/1920x1080", {4044, 4095, 8000}, Sizes[1], 0, true},
    {"Far20000/densest/1920x1080", {4044, 4095, 20000}, Sizes[1], 0, true},
    {"Far20000/densest/3840x2160", {4044, 4095, 20000}, Size4K, 0, true},
};

void placeView(MapPlace place) {
    View.sectorX = place.sectorX;
    View.sectorY = place.sectorY;
    View.offsetX = 0;
    View.offsetY = 0;
    View.mapDistance = place.distance;
}

// `keys` are pressed on the map before the drag (a colour mode, a filter).
void steadyMapFrame(benchmark::State& state, DragCase c, const char* keys) {
    std::string script = std::string("key space\ntick 20\n") + keys;
    if (!startProgram(state, BitmapNoShip, c.size.width, c.size.height, script.c_str())) return;
    int32_t frame = 0;
    composeFrames(
        state, [&c] { placeView(c.at); },
        [&c, &frame] {
            // 40 frames one way, 40 back.
            int32_t way = (frame++ / 40) % 2 ? -1 : 1;
            if (c.bySectors) {
                View.sectorX += way;
            } else {
                View.offsetX += way * c.step;
                while (normaliseOffset(&View.offsetX, &View.sectorX)) {
                }
            }
        });
    state.counters["sectors"] = mapSectorsDrawn;
}

void coldMapFrame(benchmark::State& state, DragCase c, const char* keys) {
    std::string script = std::string("key space\ntick 20\n") + keys;
    if (!startProgram(state, BitmapNoShip, c.size.width, c.size.height, script.c_str())) return;
    placeView(c.at);
    for (int i = 0; i < 3; i++) composeFrame();
    for (auto _ : state) {
        state.PauseTiming();
        clearSectorCache();
        forgetMapSectors();
        state.ResumeTiming();
        composeFrame();
    }
    state.counters["sectors"] = mapSectorsDrawn;
}

// ---- Text pages ------------------------------------------------------------------------------

void pageFrame(benchmark::State& state, StartFolder folder, const char* script, Size size) {
    if (!startProgram(state, folder, size.width, size.height, script)) return;
    composeFrames(state, noChange, noChange);
}

// The trade advisor's page 60 light years around Sol: some 1,250 lines of best cargo and the
// round trips, scrolled to the middle. Only the lines in view are drawn, so that its frames cost
// about what a short page's do.
void advisorPageFrame(benchmark::State& state, StartFolder folder, Size size) {
    const char* script = "key 2\ntick 20\nkey b\ntick 2\nkey r\nkey backspace\nkey backspace\n"
                         "key backspace\nkey backspace\nkey backspace\ntext 60\nkey enter\ntick 2";
    if (!startProgram(state, folder, size.width, size.height, script)) return;
    if (View.screen != TradeAdvisor || advisorSearching()) {
        state.SkipWithError("the advisor's page did not show its lists");
        return;
    }
    composeFrames(
        state, [] { View.pageScrollY = -12000; }, noChange);
}

// ---- Galaxy overview -------------------------------------------------------------------------

void overviewFrame(benchmark::State& state, int32_t scale, int32_t settleCount, Size size) {
    if (!startProgram(state, BitmapNoShip, size.width, size.height, "key 2\ntick 20\nkey m"))
        return;
    composeFrames(
        state, [scale] { View.overviewScale = scale; },
        [settleCount] {
            // The ticks count it down between frames; here it stays.
            View.settleCount = settleCount;
        });
}

// ---- Find ------------------------------------------------------------------------------------

// A name that a star could have but none of the 129 x 129 sectors around the view has: the search
// looks at every star there. (A text that no three syllables spell is refused at once.)
// galaxy_bench times the search alone at home; this is the shell's call, also in the core, where
// the sectors hold the most stars. The CPU time is the calling thread's; the search runs on all
// cores.
void findMiss(benchmark::State& state, int32_t sectorX, int32_t sectorY, const char* name) {
    if (!startProgram(state, BitmapNoShip, 640, 480, "key space\ntick 20")) return;
    for (auto _ : state) findSystemByName(name, sectorX, sectorY, 0);
    if (Flight.active) state.SkipWithError("the name was found");
}

void registerAll() {
    using benchmark::kMicrosecond;
    using benchmark::kMillisecond;
    using benchmark::RegisterBenchmark;
    for (const Size& size : Sizes) {
        std::string at = std::string("/") + size.name;
        RegisterBenchmark(("Frame/Title/NoShip" + at).c_str(), titleFrame, BitmapNoShip, size)
            ->Unit(kMicrosecond);
        RegisterBenchmark(("Frame/Title/Ship" + at).c_str(), titleFrame, BitmapShip, size)
            ->Unit(kMicrosecond);
        RegisterBenchmark(("Frame/Title/ShipDejaVu" + at).c_str(), titleFrame, RunFolder, size)
            ->Unit(kMicrosecond);
        int which = size.width == 640 ? 0 : 1;
        for (const MapCase& c : MapCases)
            RegisterBenchmark(("Frame/StarMap/" + std::string(c.name) + at).c_str(), starMapFrame,
                              c.at[which], size)
                ->Unit(kMicrosecond);
        const char* trade = "key 1\ntick 20\nkey d";
        const char* planets = "key 2\ntick 20\nkey p";
        RegisterBenchmark(("Frame/TradePage/Bitmap" + at).c_str(), pageFrame, BitmapNoShip, trade,
                          size)
            ->Unit(kMicrosecond);
        RegisterBenchmark(("Frame/TradePage/DejaVu" + at).c_str(), pageFrame, RunFolder, trade,
                          size)
            ->Unit(kMicrosecond);
        RegisterBenchmark(("Frame/PlanetTree/Bitmap" + at).c_str(), pageFrame, BitmapNoShip,
                          planets, size)
            ->Unit(kMicrosecond);
        RegisterBenchmark(("Frame/PlanetTree/DejaVu" + at).c_str(), pageFrame, RunFolder, planets,
                          size)
            ->Unit(kMicrosecond);
        RegisterBenchmark(("Frame/TradeAdvisor/Home60ly/Bitmap" + at).c_str(), advisorPageFrame,
                          BitmapNoShip, size)
            ->Unit(kMicrosecond);
        RegisterBenchmark(("Frame/TradeAdvisor/Home60ly/DejaVu" + at).c_str(), advisorPageFrame,
                          RunFolder, size)
            ->Unit(kMicrosecond);
        RegisterBenchmark(("Frame/Overview/Full/Scale1" + at).c_str(), overviewFrame, 1, 0, size)
            ->Unit(kMicrosecond);
        RegisterBenchmark(("Frame/Overview/Full/Scale255" + at).c_str(), overviewFrame, 255, 0,
                          size)
            ->Unit(kMicrosecond);
        RegisterBenchmark(("Frame/Overview/Settle12" + at).c_str(), overviewFrame, 1, 12, size)
            ->Unit(kMicrosecond);
        RegisterBenchmark(("Frame/Overview/Settle4" + at).c_str(), overviewFrame, 1, 4, size)
            ->Unit(kMicrosecond);
    }
    // The CPU time is the drawing thread's; the star places and the sectors of a cold frame are
    // worked out on all cores, so that the wall time of these is the one to read.
    for (const DragCase& c : DragCases) {
        std::string name = "Frame/StarMap/" + std::string(c.name);
        RegisterBenchmark((name + "/steady").c_str(), steadyMapFrame, c, "")->Unit(kMillisecond);
        RegisterBenchmark((name + "/cold").c_str(), coldMapFrame, c, "")->Unit(kMillisecond);
    }
    // The stars coloured by their allegiance (O): the facts of the sectors' stars are kept with
    // the cache's entries, so that the steady frames cost at most a fifth more than the plain ones.
    RegisterBenchmark("Frame/StarMap/Near1800/densest/1920x1080/steady/allegiance", steadyMapFrame,
                      DragCases[0], "key o")
        ->Unit(kMillisecond);
    // A first frame with a colour mode also works out the facts of every sector's stars.
    RegisterBenchmark("Frame/StarMap/Near1800/densest/1920x1080/cold/allegiance", coldMapFrame,
                      DragCases[0], "key o")
        ->Unit(kMillisecond);
    RegisterBenchmark("Shell/FindMiss/home", findMiss, HomeSectorX, HomeSectorY, "Enbephi")
        ->Unit(kMillisecond);
    RegisterBenchmark("Shell/FindMiss/core", findMiss, 4096, 4096, "Veolio")->Unit(kMillisecond);
}

const bool Registered = (registerAll(), true);

} // namespace
