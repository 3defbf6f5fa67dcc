/*
 * Builds the folders a soak run works in. It copies the ship model and survey data from the source
 * tree into the program folder, writes a save folder of good and damaged save files with falling
 * file times, and writes files to drop on the window. Each save file starts as a SaveFilePlan from
 * `commander()`, which fills commander fields and five objects through `putObject`. One flaw is
 * then set on the plan (checksum, packed length, file length, odd byte or noise) before
 * `buildSaveFile` turns it into bytes. `configure` writes or removes the program's configuration
 * file for one start.
 */
#include "support/soak_world.h"

#include "commander/savegame.h"
#include "galaxy/content.h"
#include "galaxy/sector.h"

#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

// The game time of the save files: objects stamped with it (or with the no-ship stamp) show.
constexpr uint32_t NoShipLow = 0x33333333, NoShipHigh = 0x04091966;
constexpr uint8_t PlanetSlot = 0x20, ShipSlot = 0x41;

// An unreadable file gives an empty string, and `build` treats that as failure, so an empty source
// file fails too.
std::string readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

Bytes bytesOf(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

// A fixed stream of bytes for the files whose content is noise.
Bytes noise(size_t length, uint64_t seed) {
    // Each byte is the top byte of the next state of a 64-bit linear congruential generator, so
    // one seed gives the same bytes on every run; a length of 0 gives no bytes.
    Bytes out(length);
    for (uint8_t& b : out) {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        b = static_cast<uint8_t>(seed >> 56);
    }
    return out;
}

// Returns the nth (from 0) type with a name, a model from 1 to 465 and a nonzero divisor; `nth--`
// only runs once the other tests pass, because `&&` stops early. When too few types qualify, the
// first table entry comes back.
const ShipType* namedShip(int nth) {
    for (const ShipType& t : ShipTypes)
        if (t.name[0] && t.model >= 1 && t.model <= 465 && t.divisor != 0 && nth-- == 0) return &t;
    return &ShipTypes[0];
}

// An object of the orbit view: a body or ship with a position, a parent and a name.
void putObject(SaveFilePlan& s, int slot, uint8_t kind, int parent, int32_t x, int32_t y, int32_t z,
               uint32_t model, const char* name) {
    // The kind byte goes at index `slot` of the object store, apart from the slot's record at
    // `recordOffset(slot)`.
    s.objects[static_cast<size_t>(slot)] = kind;
    size_t r = recordOffset(slot);
    putU32(s.objects, r + 66, static_cast<uint32_t>(x));
    putU32(s.objects, r + 74, static_cast<uint32_t>(y));
    putU32(s.objects, r + 82, static_cast<uint32_t>(z));
    s.objects[r + 86] = static_cast<uint8_t>(parent);
    putU32(s.objects, r + 130, model);
    putU32(s.objects, r + 168, NoShipLow);
    putU32(s.objects, r + 172, NoShipHigh);
    putU16(s.objects, r + 176, 3000); // an orbit of radius 3000
    putU16(s.objects, r + 178, 40);
    putText(s.objects, r + 292, name);
}

// A commander with a ship, a system around it and a bit of everything the report prints.
SaveFilePlan commander(SystemId current, SystemId focus, int shipKind, const char* name) {
    SaveFilePlan s = newSaveFile();
    // The player's ship slot: written into the commander and used as the last object's slot below.
    constexpr int Player = 5;
    putU32(s.commander, 4, 3330);
    putU32(s.commander, 178, focus);
    putU32(s.commander, 266, current);
    putU32(s.commander, 192, Player);
    putU32(s.commander, 276, 1234567);
    putU16(s.commander, 308, 5);
    putU32(s.commander, 412, 5000);
    putU16(s.commander, 416, 17);
    putText(s.commander, 21842, name);
    // Objects form a chain by parent: 1 has parent 0, 2 and the trader hang on 1, the port and the
    // player's ship on 2. The player sits at x 39000, near the inner world at 40000.
    putObject(s, 1, PlanetSlot, 0, 0, 0, 0, 139, "Primary");
    putObject(s, 2, PlanetSlot, 1, 40000, 0, 0, 119, "Inner World");
    putObject(s, 3, PlanetSlot, 2, 41000, 500, 0, 112, "Port Inner");
    // `shipKind + 1` gives the trader a different ship type from the player whenever that many
    // types qualify.
    putObject(s, 4, ShipSlot, 1, -30000, 9000, 2000, namedShip(shipKind + 1)->model, "Trader");
    putObject(s, Player, ShipSlot, 2, 39000, -700, 100, namedShip(shipKind)->model, "AB-123");
    size_t ship = recordOffset(Player);
    s.objects[ship + 254] = 3;
    s.objects[ship + 208] = 3;
    putU32(s.objects, ship + 200, 0x00140000);
    s.objects[ship + 209] = 2;
    s.objects[ship + 210] = 136;
    return s;
}

bool exists(const std::string& path) {
    struct stat s;
    return stat(path.c_str(), &s) == 0;
}

} // namespace

std::string configurationPath(const std::string& path) {
    // Every "/" becomes "\", e.g. "/tmp/a" gives "\tmp\a".
    std::string out = path;
    for (char& c : out)
        if (c == '/') c = '\\';
    return out;
}

bool SoakWorld::build(const std::string& sourceDir) {
    // An empty path means that folder was never made.
    if (program.path.empty() || saves.path.empty() || emptySaves.path.empty() || drops.path.empty())
        return false;
    std::string model = readWhole(sourceDir + "/run/dravok.dat");
    std::string survey = readWhole(sourceDir + "/run/gps2data.txt");
    if (model.empty() || survey.empty()) return false;
    program.write("dravok.dat", bytesOf(model));
    program.write("gps2data.txt", bytesOf(survey));

    // The save folder, newest first: the most recent one is what "Last Saved Position" loads.
    SystemId home = makeSystemId(HomeSectorX, HomeSectorY, 0);
    SystemId near = makeSystemId(HomeSectorX - 2, HomeSectorY + 3, 0);
    SystemId dunvar = makeSystemId(5909, 5406, 0);
    // Each flawed file starts from a good commander, so only the one flaw differs.
    SaveFilePlan badCrc = commander(near, home, 2, "Crooked");
    badCrc.badChecksum = true;
    SaveFilePlan shortPack = commander(home, 0, 3, "Short");
    shortPack.packedLength = 1000;
    SaveFilePlan cut = commander(home, 0, 3, "Cut");
    cut.fileLength = 500;
    SaveFilePlan odd = commander(dunvar, 0, 4, "Odd");
    odd.oddByte = true;
    // Both stores keep their size but become noise, each from its own seed.
    SaveFilePlan chaos = newSaveFile();
    chaos.objects = noise(chaos.objects.size(), 1);
    chaos.commander = noise(chaos.commander.size(), 2);
    SaveFilePlan farAway =
        commander(makeSystemId(8191, 8191, 63), makeSystemId(0, 0, 5), 1, "Nowhere");
    struct File {
        const char* name;
        Bytes bytes;
    } files[] = {
        {"jameson.sav", buildSaveFile(commander(near, home, 0, "Jameson"))},
        {"dunvar.sav", buildSaveFile(commander(dunvar, 0, 1, "Dunvar"))},
        {"blank.sav", buildSaveFile(newSaveFile())},
        {"chaos.sav", buildSaveFile(chaos)},
        {"faraway.sav", buildSaveFile(farAway)},
        {"badcrc.sav", buildSaveFile(badCrc)},
        {"short.sav", buildSaveFile(shortPack)},
        {"cut.sav", buildSaveFile(cut)},
        {"odd.sav", buildSaveFile(odd)},
        {"notes.txt", bytesOf("Not a save game.\r\n")},
        {"empty.sav", Bytes()},
        {"noise.sav", noise(3000, 3)},
    };
    long when = 1114781640; // 29 April 2005, one day less for each file further down
    // Counts only files written and found; the first failure returns at once.
    saveFiles = 0;
    for (const File& f : files) {
        std::string path = saves.write(f.name, f.bytes);
        if (!exists(path)) return false;
        setFileTime(path, when);
        // 86400 seconds: each later file in the list is one day older, so jameson.sav is the
        // newest.
        when -= 86400;
        saveFiles++;
    }
    // Gives the save folder a subfolder besides its files. `mkdir` fails when it already exists,
    // so a second `build` on the same folders returns false.
    if (mkdir((saves.path + "/older").c_str(), 0700) != 0) return false;

    droppedPaths = {
        drops.write("notes.txt", bytesOf("These are notes, not a ship model.\n")),
        drops.write("empty.dat", Bytes()),
        drops.path + "/missing.dat",
        drops.path,
        drops.write("noise.dat", noise(5000, 4)),
        drops.write("half.dat", bytesOf("NVERTS 3\n1 2 3\n4 5 6\nNFACES 99999\n")),
        drops.path + "/" + std::string(300, 'x') + ".dat",
        drops.write("dravok.dat", bytesOf(model)),
    };
    // Indices 2 (missing.dat) and 6 (the 300-letter name) are never written, so they are skipped;
    // the folder itself at index 3 must exist. Reordering `droppedPaths` means changing these
    // indices.
    for (size_t i = 0; i < droppedPaths.size(); i++)
        if (i != 2 && i != 6 && !exists(droppedPaths[i])) return false;
    return true;
}

void SoakWorld::configure(SoakConfiguration configuration) const {
    std::string file = program.path + "/VantorOrbwick.cfg";
    // Every written configuration starts with this line.
    std::string text = "SpaceColor 08 08 38\n";
    switch (configuration) {
    case SavesBitmapFonts: text += "Vantordirectory " + configurationPath(saves.path) + "\n"; break;
    case SavesOutlineFonts:
        text += "Vantordirectory " + configurationPath(saves.path) + "\n" +
                "TextFont DejaVuSans.ttf, 16\nPlainFont DejaVuSans.ttf, 12.5\n" +
                "BigFont DejaVuSans-Bold.ttf, 48\n";
        break;
    case EmptySaveFolder:
        text += "Vantordirectory " + configurationPath(emptySaves.path) + "\n";
        break;
    case MissingSaveFolder:
        // The backslash is written by hand because the converted path already uses "\" separators.
        text += "Vantordirectory " + configurationPath(saves.path) + "\\missing\n";
        break;
    // NoConfiguration and any other value delete the file, so one left by an earlier start cannot
    // take effect; a failed remove of an absent file is ignored.
    default: std::remove(file.c_str()); return;
    }
    program.write("VantorOrbwick.cfg", bytesOf(text));
}
