// Sector subcommands: density, star counts, star lists, star lookup and the name search.
#include "tools/query/query.h"

#include "galaxy/findname.h"
#include "galaxy/sector.h"

#include <cstdio>
#include <cstring>

namespace {

// Sector coordinates are unsigned to the generator: any 32-bit value has an answer (0 or no
// stars outside the galaxy), so negative ones are taken as their 32-bit pattern.
uint32_t coordinateArgument(const char* text, const char* what) {
    return static_cast<uint32_t>(numberArgument(text, what, INT32_MIN, UINT32_MAX));
}

int32_t levelArgument(const char* text) {
    return static_cast<int32_t>(numberArgument(text, "level", INT32_MIN, INT32_MAX));
}

void needArguments(int argc, int count, const char* usage) {
    if (argc != count + 1) queryFail("usage: %s", usage);
}

int density(int argc, char** argv) {
    needArguments(argc, 3, "density X Y LEVEL");
    uint32_t x = coordinateArgument(argv[1], "x"), y = coordinateArgument(argv[2], "y");
    std::printf("%u\n", sectorDensity(x, y, levelArgument(argv[3])));
    return 0;
}

int starCount(int argc, char** argv) {
    needArguments(argc, 3, "starcount X Y LEVEL");
    uint32_t x = coordinateArgument(argv[1], "x"), y = coordinateArgument(argv[2], "y");
    std::printf("%d\n", sectorStarCount(x, y, levelArgument(argv[3])));
    return 0;
}

int sector(int argc, char** argv) {
    needArguments(argc, 2, "sector X Y");
    uint32_t x = coordinateArgument(argv[1], "x"), y = coordinateArgument(argv[2], "y");
    StarRecord stars[64];
    int32_t count = generateSectorStars(stars, x, y);
    std::printf("%d\n", count);
    for (int32_t i = 0; i < count; i++) {
        const StarRecord& s = stars[i];
        char name[20];
        starName(x, y, static_cast<uint32_t>(i), name);
        std::printf("%u\t%d\t%d\t%d\t%u\t%u\t%s\t%s\n", s.index, s.z, s.y, s.x, s.type,
                    s.multiplicity, word(makeSystemId(x, y, static_cast<uint32_t>(i))).c_str(),
                    escapeText(name).c_str());
    }
    return 0;
}

int star(int argc, char** argv) {
    needArguments(argc, 1, "star ID");
    SystemId id = systemIdArgument(argv[1]);
    GalacticPos pos;
    int32_t index;
    uint8_t type, multiplicity;
    if (findStar(id, &pos, &index, &type, &multiplicity) < 0) {
        std::printf("-1\n");
        return 0;
    }
    char name[20];
    starNameById(id, name);
    std::printf("%d\t%d\t%d\t%d\t%u\t%u\t%s\n", index, pos.x, pos.y, pos.z, type, multiplicity,
                escapeText(name).c_str());
    return 0;
}

int find(int argc, char** argv) {
    if (argc != 2 && !(argc == 5 && std::strcmp(argv[2], "--from") == 0))
        queryFail("usage: find NAME [--from X Y]");
    if (!*argv[1]) queryFail("find needs a name");
    int32_t x = HomeSectorX, y = HomeSectorY;
    if (argc == 5) {
        x = static_cast<int32_t>(numberArgument(argv[3], "x", INT32_MIN, INT32_MAX));
        y = static_cast<int32_t>(numberArgument(argv[4], "y", INT32_MIN, INT32_MAX));
    }
    FoundStar found;
    if (!findStarByName(argv[1], x, y, &found)) return 1;
    std::printf("%s\t%d\t%d\t%d\t%d\t%s\n", word(found.id).c_str(), found.sectorX, found.sectorY,
                found.offsetX, found.offsetY, escapeText(found.name).c_str());
    return 0;
}

} // namespace

QUERY_COMMAND("density", "X Y LEVEL", density);
QUERY_COMMAND("starcount", "X Y LEVEL", starCount);
QUERY_COMMAND("sector", "X Y", sector);
QUERY_COMMAND("star", "ID", star);
QUERY_COMMAND("find", "NAME [--from X Y]", find);
