// Sector subcommands: density, star counts, star lists, star lookup and the name search.
#include "tools/query/query.h"

#include "galaxy/findname.h"
#include "galaxy/sector.h"

#include <cstdio>
#include <cstring>

namespace {

// Sector coordinates are unsigned to the generator: any 32-bit value has an answer (0 or no
// stars outside the galaxy), so negative ones are taken as their 32-bit pattern.
bool coordinateArgument(const char* text, const char* what, uint32_t* out) {
    int64_t v;
    // For example -1 is kept as 4294967295, the same pattern the generator would see.
    if (!numberArgument(text, what, INT32_MIN, UINT32_MAX, &v)) return false;
    *out = static_cast<uint32_t>(v);
    return true;
}

// The level accepts any int32; what each value means is left to the density functions.
bool levelArgument(const char* text, int32_t* out) {
    int64_t v;
    if (!numberArgument(text, "level", INT32_MIN, INT32_MAX, &v)) return false;
    *out = static_cast<int32_t>(v);
    return true;
}

// X and Y of a sector, then (when wanted) a level. False after queryFail.
bool sectorArguments(int argc, char** argv, const char* usage, uint32_t* x, uint32_t* y,
                     int32_t* level) {
    // With a level, three arguments follow the name, otherwise two; "density 5 7 2" has argc 4.
    if (argc != (level ? 4 : 3)) {
        queryFail("usage: %s", usage);
        return false;
    }
    // Short-circuit order reports the first bad argument and stops there.
    return coordinateArgument(argv[1], "x", x) && coordinateArgument(argv[2], "y", y) &&
           (!level || levelArgument(argv[3], level));
}

int density(int argc, char** argv) {
    uint32_t x, y;
    int32_t level;
    if (!sectorArguments(argc, argv, "density X Y LEVEL", &x, &y, &level)) return QueryBadArguments;
    // density prints unsigned and starcount signed, so a negative count shows as negative.
    std::printf("%u\n", sectorDensity(x, y, level));
    return 0;
}

int starCount(int argc, char** argv) {
    uint32_t x, y;
    int32_t level;
    if (!sectorArguments(argc, argv, "starcount X Y LEVEL", &x, &y, &level))
        return QueryBadArguments;
    std::printf("%d\n", sectorStarCount(x, y, level));
    return 0;
}

int sector(int argc, char** argv) {
    uint32_t x, y;
    if (!sectorArguments(argc, argv, "sector X Y", &x, &y, nullptr)) return QueryBadArguments;
    StarRecord stars[64];
    // generateSectorStars fills this 64-entry buffer and returns how many entries it wrote.
    int32_t count = generateSectorStars(stars, x, y);
    std::printf("%d\n", count);
    for (int32_t i = 0; i < count; i++) {
        const StarRecord& s = stars[i];
        char name[20];
        // The star's position in the sector is its index for both the name and the system id.
        starName(x, y, static_cast<uint32_t>(i), name);
        std::printf("%u\t%d\t%d\t%d\t%u\t%u\t%s\t%s\n", s.index, s.z, s.y, s.x, s.type,
                    s.multiplicity, word(makeSystemId(x, y, static_cast<uint32_t>(i))).c_str(),
                    escapeText(name).c_str());
    }
    return 0;
}

int star(int argc, char** argv) {
    if (argc != 2) return queryFail("usage: star ID");
    SystemId id;
    if (!systemIdArgument(argv[1], &id)) return QueryBadArguments;
    GalacticPos pos;
    int32_t index;
    uint8_t type, multiplicity;
    // An unknown id is a normal answer: -1 is printed and the exit code stays 0.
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
    // Only NAME alone or exactly NAME --from X Y is accepted; --from in any other place is a usage
    // error.
    if (argc != 2 && !(argc == 5 && std::strcmp(argv[2], "--from") == 0))
        return queryFail("usage: find NAME [--from X Y]");
    // An empty name is refused before any search.
    if (!*argv[1]) return queryFail("find needs a name");
    // The search starts at the home sector unless --from gives another.
    int64_t x = HomeSectorX, y = HomeSectorY;
    if (argc == 5 && (!numberArgument(argv[3], "x", INT32_MIN, INT32_MAX, &x) ||
                      !numberArgument(argv[4], "y", INT32_MIN, INT32_MAX, &y)))
        return QueryBadArguments;
    FoundStar found;
    // A name with no match exits 1 and prints nothing.
    if (!findStarByName(argv[1], static_cast<int32_t>(x), static_cast<int32_t>(y), &found))
        return 1;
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
