// Name suggestions: the stars whose names start with a text, in the order Find reaches them.
#include "galaxy/suggest.h"

#include "galaxy/content.h"

#include <cstring>
#include <vector>

namespace {

struct Listing {
    const char* text;
    int32_t max;
    int32_t made;
    void (*take)(const Suggestion& found, void* context);
    void* context;
    const TaskControl* control;
    // The stars listed before the generated part, which may meet one of them again (the
    // override's star has a generated name in the predecessor edition).
    SystemId early[SpecialStarCount + 1];
    int32_t earlyCount;
};

bool full(const Listing& l) {
    return l.made >= l.max;
}

void emit(Listing* l, uint32_t x, uint32_t y, uint32_t index, const StarRecord& star,
          const char* name) {
    Suggestion s;
    s.star.id = makeSystemId(x, y, index);
    s.star.sectorX = static_cast<int32_t>(x);
    s.star.sectorY = static_cast<int32_t>(y);
    s.star.offsetX = -2 * star.x;
    s.star.offsetY = -2 * star.y;
    copyName(s.star.name, name);
    s.height = star.z;
    l->take(s, l->context);
    l->made++;
}

// A generated star's record. Only the few stars that are listed need one, and generating their
// sector costs about what a look-up in the sector cache does, without filling the cache with
// sectors no view asked for.
StarRecord generatedStar(uint32_t x, uint32_t y, uint32_t index) {
    StarRecord stars[64];
    int32_t count = generateSectorStars(stars, x, y);
    return static_cast<int32_t>(index) < count ? stars[index] : StarRecord{};
}

void listEarly(Listing* l, uint32_t x, uint32_t y, uint32_t index, const StarRecord& star,
               const char* name) {
    l->early[l->earlyCount++] = makeSystemId(x, y, index);
    emit(l, x, y, index, star, name);
}

// The hand-made stars by prefix in table order, then the override; no search needed.
void listInstant(Listing* l) {
    for (int32_t i = 0; i < SpecialStarCount && !full(*l); i++) {
        if (!nameStartsWith(SpecialStars[i].name, l->text)) continue;
        int32_t s = handMadeStarSector(i);
        listEarly(l, SpecialSectors[s][0], SpecialSectors[s][1],
                  static_cast<uint32_t>(i - SpecialStarStart[s]), specialStarRecord(i),
                  SpecialStars[i].name);
    }
    if (full(*l) || !nameStartsWith(GatewayName, l->text) || !overrideStarExists()) return;
    uint32_t x = systemSectorX(GatewayId), y = systemSectorY(GatewayId);
    uint32_t index = systemStarIndex(GatewayId);
    listEarly(l, x, y, index, generatedStar(x, y, index), GatewayName);
}

bool listedEarly(const Listing& l, SystemId id) {
    for (int32_t i = 0; i < l.earlyCount; i++)
        if (l.early[i] == id) return true;
    return false;
}

// ---- The generated part, on all cores -----------------------------------------------------------

struct Match {
    uint32_t x, y, index;
    char name[20];
};

// A run of sectors in Find's order, cut into pieces that the pool's threads take; each piece
// keeps its matches, which are then taken in order.
constexpr int32_t PieceSectors = 32;

struct Batch {
    const Listing* listing;
    int32_t fromX, fromY;
    int32_t first, end;    // places in Find's order of sectors (findSearchSector)
    int32_t wanted;        // no piece needs to keep more matches than this
    SyllableSet spellings; // the generated names that start with the text
    std::vector<std::vector<Match>> pieces;
};

void scanPiece(int32_t piece, void* context) {
    auto* b = static_cast<Batch*>(context);
    std::vector<Match>& found = b->pieces[static_cast<size_t>(piece)];
    int32_t first = b->first + piece * PieceSectors;
    int32_t end = first + PieceSectors < b->end ? first + PieceSectors : b->end;
    Match m;
    for (int32_t i = first; i < end && !stopRequested(b->listing->control); i++) {
        findSearchSector(i, b->fromX, b->fromY, &m.x, &m.y);
        int32_t count = sectorStarCount(m.x, m.y, 0); // special sectors (negative) are passed over
        for (int32_t k = 0; k < count; k++) {
            m.index = static_cast<uint32_t>(k);
            // Most stars fail on their syllables alone. The name is made and checked only for
            // those that pass: the override's star may go by the override's name (and where that
            // name starts with the text, the star was listed before the search).
            if (!b->spellings[starNameSyllables(m.x, m.y, m.index)]) continue;
            starName(m.x, m.y, m.index, m.name);
            if (!nameStartsWith(m.name, b->listing->text) ||
                listedEarly(*b->listing, makeSystemId(m.x, m.y, m.index)))
                continue;
            found.push_back(m);
            if (static_cast<int32_t>(found.size()) >= b->wanted) return;
        }
    }
}

// The sectors go in batches that grow from the nearest ones outwards, so that the names near
// the start show soon and a search that has enough stops early.
void listGenerated(Listing* l, int32_t fromX, int32_t fromY) {
    const int32_t total = FindSectorCount;
    int32_t batchSectors = 128;
    Batch b;
    b.listing = l;
    b.fromX = fromX;
    b.fromY = fromY;
    nameSpellings(l->text, true, &b.spellings);
    if (b.spellings.none()) return; // no generated name starts so
    for (b.first = 0; b.first < total && !full(*l); b.first = b.end) {
        if (stopRequested(l->control)) return;
        b.end = b.first + batchSectors < total ? b.first + batchSectors : total;
        b.wanted = l->max - l->made;
        int32_t pieces = (b.end - b.first + PieceSectors - 1) / PieceSectors;
        b.pieces.assign(static_cast<size_t>(pieces), std::vector<Match>());
        parallelFor(pieces, scanPiece, &b);
        if (stopRequested(l->control)) return; // the pieces may have stopped short
        for (const std::vector<Match>& found : b.pieces)
            for (const Match& m : found) {
                if (full(*l)) return;
                emit(l, m.x, m.y, m.index, generatedStar(m.x, m.y, m.index), m.name);
            }
        if (batchSectors < 2048) batchSectors *= 2;
    }
}

Listing makeListing(const char* text, int32_t max,
                    void (*take)(const Suggestion& found, void* context), void* context,
                    const TaskControl* control) {
    Listing l;
    l.text = text;
    l.max = max;
    l.made = 0;
    l.take = take;
    l.context = context;
    l.control = control;
    l.earlyCount = 0;
    return l;
}

// ---- The search behind the Find entry -----------------------------------------------------------

void publish(const Suggestion& found, void* context) {
    auto* search = static_cast<SuggestionSearch*>(context);
    int32_t n = search->count.load(std::memory_order_relaxed);
    search->found[n] = found;
    search->count.store(n + 1, std::memory_order_release);
}

void runGenerated(TaskControl* control, void* context) {
    auto* search = static_cast<SuggestionSearch*>(context);
    Listing l = makeListing(search->text, MaxSuggestionsShown, publish, search, control);
    l.made = search->count.load(std::memory_order_acquire);
    for (int32_t i = 0; i < l.made; i++) l.early[l.earlyCount++] = search->found[i].star.id;
    listGenerated(&l, search->fromX, search->fromY);
}

} // namespace

bool suggestionTextAccepted(const char* text) {
    size_t n = std::strlen(text);
    return n >= 1 && n <= static_cast<size_t>(MaxSuggestionText);
}

int32_t listSuggestions(const char* text, int32_t fromX, int32_t fromY, int32_t max,
                        void (*take)(const Suggestion& found, void* context), void* context,
                        const TaskControl* control) {
    if (!suggestionTextAccepted(text) || max <= 0) return 0;
    Listing l = makeListing(text, max, take, context, control);
    listInstant(&l);
    listGenerated(&l, fromX, fromY);
    return l.made;
}

void startSuggestionSearch(SuggestionSearch* search, const char* text, int32_t fromX,
                           int32_t fromY) {
    clearSuggestionSearch(search);
    if (!suggestionTextAccepted(text)) {
        search->text[0] = 0;
        return;
    }
    std::memcpy(search->text, text, std::strlen(text) + 1);
    Listing l = makeListing(search->text, MaxSuggestionsShown, publish, search, nullptr);
    listInstant(&l);
    if (full(l)) return;
    search->fromX = fromX;
    search->fromY = fromY;
    startBackgroundTask(&search->task, runGenerated, search);
}

int32_t suggestionsReady(const SuggestionSearch* search) {
    return search->count.load(std::memory_order_acquire);
}

bool suggestionSearchRunning(SuggestionSearch* search) {
    return backgroundTaskRunning(&search->task);
}

void clearSuggestionSearch(SuggestionSearch* search) {
    stopBackgroundTask(&search->task);
    search->count.store(0, std::memory_order_release);
    search->text[0] = 0;
}
