// The planet and star information page: one tree entry per body (surface cities are listed under
// the body they stand on) with its class, mass, temperature and orbit.
#include "galaxy/planetpage.h"

#include "galaxy/tradepage.h"

#include <cstdlib>
#include <cstring>

namespace {

// BodyFloat words that turn periods into tenths of years, days and hours, and radii into
// thousandths of an astronomical unit.
constexpr BodyFloat TenthsOfYears = 0xFFEB551F;
constexpr BodyFloat Days = 0xFFF06117;
constexpr BodyFloat Hours = 0xFFF548D1;
constexpr BodyFloat MilliAU = 0xFFDB759A;

// Indexed by model minus 72, for starport models 72 to 78.
const char* const StationTypes[7] = {
    "Type: Dodo station\r",     "Type: 2001 wheel\r",   "Type: Hammer4 station\r",
    "Type: Enclosed station\r", "Type: Claw station\r", "Type: Hammer2 station\r",
    "Type: Tube station\r",
};

// Copies length bytes and adds a terminator. If allocation fails it returns null, and the entry's
// text stays null.
char* duplicate(const char* text, size_t length) {
    char* copy = static_cast<char*>(std::malloc(length + 1));
    if (copy) {
        std::memcpy(copy, text, length);
        copy[length] = 0;
    }
    return copy;
}

void releaseTexts(BodyTreeEntry& e) {
    std::free(e.title);
    std::free(e.detail);
    e.title = nullptr;
    e.detail = nullptr;
}

void releaseTitle(BodyTreeEntry& e) {
    std::free(e.title);
    e.title = nullptr;
}

bool isCity(const Body* bodies, int32_t i) {
    // The bounds and mass checks come first, so probing past the list's end or its terminator
    // reads as not a city.
    return i < MaxBodies && bodies[i].mass != 0 && bodies[i].bodyClass == BodyCity;
}

int32_t ancestorCount(const Body* bodies, int32_t i) {
    int32_t depth = 0;
    // Follows 1-based parent links up to a root. The depth cap and the MaxBodies bound stop the
    // walk on a cycle or a bad index. A moon of a planet of a star gets depth 2.
    for (uint32_t p = bodies[i].parent; p != 0 && p <= MaxBodies && depth < MaxBodies; depth++)
        p = bodies[p - 1].parent;
    return depth;
}

// Opens the entries above e that lie on its way up: walking back, each entry with a smaller
// depth is expanded, until one whose depth is not smaller.
void openAncestors(int32_t e) {
    // Reads the depths of earlier entries, so those entries must be filled first, as
    // planetScreenText does in order. Entry e's own depth must already be set.
    for (int32_t k = e - 1; k >= 0 && BodyTree[k].depth < BodyTree[e].depth; k--)
        BodyTree[k].flags |= 1;
}

// "%d.%d years", "%d days" or "%d hours" by the period's size.
void appendPeriod(PageText& out, BodyFloat period, const char* end) {
    int32_t p = static_cast<int32_t>(period);
    // The branch is chosen on the raw BodyFloat word read as a signed integer, with larger words
    // giving the longer unit. The years figure is in tenths and is printed with one decimal.
    if (p >= 0x001C0000) {
        appendDecimal(out, static_cast<int32_t>(bf::toInt(bf::multiply(period, TenthsOfYears))), 10,
                      1);
        appendFormat(out, " years%s", end);
    } else if (p >= 0x00140000) {
        appendFormat(out, "%d days%s", static_cast<int32_t>(bf::toInt(bf::multiply(period, Days))),
                     end);
    } else {
        appendFormat(out, "%d hours%s",
                     static_cast<int32_t>(bf::toInt(bf::multiply(period, Hours))), end);
    }
}

int32_t milliAU(BodyFloat radius) {
    // A zero radius gives 0 without the multiply.
    return radius == 0 ? 0 : static_cast<int32_t>(bf::toInt(bf::multiply(radius, MilliAU)));
}

void appendMassAndCities(PageText& out, const Body* bodies, int32_t i, int32_t e) {
    const Body& b = bodies[i];
    // The result is in hundredths of an Earth mass, so 153 prints as 1.53.
    uint32_t v = bf::scale(bf::toInt(b.mass - 0x003F0000), 43866) >> 2;
    appendFormat(out, "Mass: %u.%02u Earth masses", v / 100, v % 100);
    // Stored temperatures carry +273, so 293 prints as 20.
    appendFormat(out, "\rSurface temperature: %d", b.temperature - 273);
    // A body's cities sit directly after it in the list. Listing them also opens the entries
    // above, so the body shows.
    if (isCity(bodies, i + 1)) {
        openAncestors(e);
        appendText(out, isCity(bodies, i + 2) ? "\rMajor starports: " : "\rMajor starport: ");
        for (int32_t k = i + 1; isCity(bodies, k); k++) {
            if (k > i + 1) appendText(out, ", ");
            appendText(out, bodies[k].name);
        }
    }
    appendText(out, "\r");
}

void appendOrbit(PageText& out, const Body& b) {
    // Model 72 gives the first station type. Models outside 72..78 print no type line.
    if (b.bodyClass >= BodyTradingPost && b.bodyClass <= BodyOrbitalCity && b.model >= 72 &&
        b.model <= 78)
        appendText(out, StationTypes[b.model - 72]);
    appendText(out, "Orbital period: ");
    appendPeriod(out, b.period, "\r");
    appendText(out, "Orbital radius: ");
    appendDecimal(out, milliAU(b.orbitRadius), 1000, 3);
    appendText(out, " A.U.\r");
    uint32_t inclination = static_cast<uint16_t>(b.inclination);
    // Eccentricity is in thousandths: 250 prints 0.250. Inclination is a 16-bit turn read
    // unsigned: 8192 prints 45.0, and -16384 reads as 49152 and prints 270.0.
    appendFormat(out, "Orbit Ecc. and Incl.: %d.%03d, %u.%u", b.eccentricity / 1000,
                 b.eccentricity % 1000, (inclination * 90) / 16384,
                 ((inclination * 900) / 16384) % 10);
}

// A pair node shows its first component's orbit, measured across the pair.
void appendPairOrbit(PageText& out, const Body& first) {
    appendText(out, "Co-orbital period:");
    appendPeriod(out, first.period, "");
    appendText(out, "\rSeparation: ");
    // The separation is twice the first component's orbital radius.
    appendDecimal(out, static_cast<int32_t>(2u * static_cast<uint32_t>(milliAU(first.orbitRadius))),
                  1000, 3);
    appendText(out, " A.U.");
}

void fillEntry(const Body* bodies, int32_t i, int32_t e) {
    // One static buffer serves both texts. duplicate copies each text before the buffer is cleared
    // again.
    static PageText detail;
    const Body& b = bodies[i];
    BodyTreeEntry& entry = BodyTree[e];
    // Frees the texts left from an earlier system before the entry is refilled.
    releaseTexts(entry);
    entry.depth = ancestorCount(bodies, i);
    // Root bodies start expanded.
    entry.flags = b.parent == 0 ? 1 : 0;
    entry.imageIndex = b.bodyClass < 35 ? b.bodyClass : -1;
    entry.firstChild = -1;
    // Cities get no entries. If the next non-city body's parent is this body (1-based, i + 1), it
    // becomes entry e + 1.
    int32_t next = i + 1;
    while (isCity(bodies, next)) next++;
    if (next < MaxBodies && bodies[next].mass != 0 && bodies[next].parent == i + 1)
        entry.firstChild = e + 1;

    clearPage(detail);
    appendText(detail, b.name);
    appendText(detail, "\x03\x16 - ");
    appendText(detail, b.bodyClass < 36 ? BodyClassLabels[b.bodyClass] : "");
    entry.title = duplicate(detail.text, detail.length);

    clearPage(detail);
    // Mass and cities are shown only for classes 1 to 31.
    if (b.bodyClass >= 1 && b.bodyClass <= 31) appendMassAndCities(detail, bodies, i, e);
    if (b.bodyClass >= BodyTradingPost && b.bodyClass <= BodyOrbitalCity && entry.depth > 0)
        openAncestors(e);
    // Children of a pair node show no orbit. The pair node itself shows the orbit of the body
    // after it, or that of an empty body when it is last.
    if (b.bodyClass != BodyPairNode && b.parent != 0 && b.parent <= MaxBodies &&
        bodies[b.parent - 1].bodyClass != BodyPairNode)
        appendOrbit(detail, b);
    if (b.bodyClass == BodyPairNode)
        appendPairOrbit(detail, i + 1 < MaxBodies ? bodies[i + 1] : Body{});
    // An empty detail leaves entry.detail null. Otherwise a trailing carriage return is dropped.
    if (detail.length == 0) return;
    if (detail.text[detail.length - 1] == '\r') detail.length--;
    entry.detail = duplicate(detail.text, detail.length);
}

} // namespace

void planetScreenText(SystemId id, PageText& header) {
    static SystemBodies bodies;
    clearPage(header);
    // On failure, entry 0's title is cleared so the tree reads as empty, and only the warning is
    // shown.
    if (generateSystemOrFail(id, bodies) == -1) {
        releaseTitle(BodyTree[0]);
        appendText(header, UnexploredWarning);
        return;
    }
    appendFormat(header, "Stable system with %d major bodies\r\r", lastGeneration.bodiesMade);
    int32_t e = 0;
    // i skips each body's cities while e counts entries, so entry and body indices drift apart by
    // the number of cities passed.
    for (int32_t i = 0; i < MaxBodies && bodies[i].mass != 0; e++) {
        fillEntry(bodies, i, e);
        i++;
        while (isCity(bodies, i)) i++;
    }
    // A null title after the last filled entry ends the tree. With MaxBodies entries, the end of
    // the array ends it instead.
    if (e < MaxBodies) releaseTitle(BodyTree[e]);
}
