// Save games: loading a whole file (read, unscramble, unpack, place the commander) and writing
// the commander report from it.
#include "app/savegames.h"
#include "base/viewstate.h"
#include "commander/report.h"
#include "commander/savegame.h"
#include "galaxy/content.h"
#include "galaxy/sector.h"
#include "platform/i_memory.h"

// The tests' save-file writer, compiled into the bench as well.
#include "support/savefile_writer.h"

#include <benchmark/benchmark.h>

namespace {

// A commander in a busy system: every object slot in use, cargo, equipment, guns, missiles.
SaveFilePlan busyCommander() {
    // Marks every slot in use with 0x40 and fills every third record byte with (slot × 7 + k) &
    // 0xFF, so the records differ from one another. Byte 86 gets slot / 2: slots 0 and 1 give 0,
    // slot 9 gives 4.
    SaveFilePlan plan = newSaveFile();
    for (int slot = 0; slot < ObjectSlots; slot++) {
        size_t r = recordOffset(slot);
        plan.objects[slot] = 0x40;
        for (size_t k = 0; k < ObjectRecordSize; k += 3)
            plan.objects[r + k] = (slot * 7 + k) & 0xFF;
        putU32(plan.objects, r + 126, 0);
        plan.objects[r + 86] = static_cast<uint8_t>(slot / 2);
        putText(plan.objects, r + 292, "Object name");
    }
    // Slot 12 gets the ship's fields: the model of the first ship type at 130, counts 6 and 4 at
    // 208 and 209, all ones at 200, then four bytes of 169 and ten of 131.
    size_t ship = recordOffset(12);
    putU32(plan.objects, ship + 130, ShipTypes[0].model);
    plan.objects[ship + 208] = 6;
    putU32(plan.objects, ship + 200, 0xFFFFFFFF);
    plan.objects[ship + 209] = 4;
    for (int k = 0; k < 4; k++) plan.objects[ship + 210 + k] = 169;
    for (int k = 0; k < 10; k++) plan.objects[ship + 214 + k] = 131;
    // The commander fields hold the home system at 266 and one 5 sectors along x and −3 along y at
    // 178. Offset 192 holds 12, the slot given the ship fields above.
    putU32(plan.commander, 266, makeSystemId(HomeSectorX, HomeSectorY, 0));
    putU32(plan.commander, 178, makeSystemId(HomeSectorX + 5, HomeSectorY - 3, 0));
    putU32(plan.commander, 192, 12);
    putU32(plan.commander, 276, 987654321);
    // For k = 0..32 this writes 16-bit values 0, 3, …, 96 at offsets 308 to 372.
    for (int k = 0; k < 33; k++) putU16(plan.commander, 308 + 2 * k, static_cast<uint16_t>(k * 3));
    putU16(plan.commander, 416, 3000);
    putU16(plan.commander, 420, 9000);
    putText(plan.commander, 21842, "Benchmark");
    return plan;
}

// The file is written once, into a temporary folder, by the first benchmark that calls benchFile.
// Every later run reads that same file, and the folder lasts as long as the static.
struct BenchFile {
    TempFolder folder;
    std::string path;
    BenchFile() { path = folder.write("bench.sav", buildSaveFile(busyCommander())); }
};

const BenchFile& benchFile() {
    static BenchFile file;
    return file;
}

void BM_LoadSaveGame(benchmark::State& state) {
    const std::string& path = benchFile().path;
    for (auto _ : state) {
        bool loaded = openSaveGameFile(path.c_str());
        benchmark::DoNotOptimize(loaded);
    }
}
BENCHMARK(BM_LoadSaveGame)->Unit(benchmark::kMicrosecond);

void BM_UnscrambleAndUnpack(benchmark::State& state) {
    Bytes file = buildSaveFile(busyCommander());
    // The scrambled block is everything after the header. work is reset from block on every pass,
    // so each pass unscrambles the same bytes.
    size_t start = headerLength(busyCommander());
    Bytes block(file.begin() + start, file.end());
    Bytes work(block.size());
    // Being static keeps the whole object table out of the stack frame.
    static uint8_t objects[ObjectTableSize];
    for (auto _ : state) {
        work = block;
        // Only the first size − 4 bytes are unscrambled, and unpacking reads size − 8 bytes from
        // offset 4. A 1,000-byte block, for example, unscrambles 996 bytes and unpacks 992.
        uint32_t checksum = unscrambleBlock(work.data(), work.size() - 4);
        int64_t used = unpackZeroRuns(objects, work.data() + 4, ObjectTableSize, work.size() - 8);
        benchmark::DoNotOptimize(checksum);
        benchmark::DoNotOptimize(used);
    }
    // The byte count is the block's length per pass; the copy into work is inside the timed loop.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * block.size()));
}
BENCHMARK(BM_UnscrambleAndUnpack)->Unit(benchmark::kMicrosecond);

void BM_BuildCommanderReport(benchmark::State& state) {
    // Opened once before the loop, so the loop times only the report, which rewrites View.page on
    // each pass.
    openSaveGameFile(benchFile().path.c_str());
    for (auto _ : state) {
        buildCommanderReport(View.page);
        benchmark::DoNotOptimize(View.page.length);
    }
}
BENCHMARK(BM_BuildCommanderReport)->Unit(benchmark::kMicrosecond);

} // namespace
