// Name suggestions: the stars whose names start with a text, in the order Find reaches them.
#include "galaxy/suggest.h"

#include "galaxy/content.h"
#include "galaxy/sectorcache.h"

#include <cstring>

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

// A generated star's record, from the cache: only the few stars that are listed need one.
StarRecord generatedStar(uint32_t x, uint32_t y, uint32_t index) {
    SectorHandle sector = cachedSector(x, y);
    for (int32_t i = 0; i < sector->count; i++)
        if (sector->byDepth[i].index == index) return sector->byDepth[i];
    return StarRecord{};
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

// One sector of the generated part, the stars Find names there in index order. True to stop.
bool listSector(uint32_t x, uint32_t y, void* context) {
    auto* l = static_cast<Listing*>(context);
    if (stopRequested(l->control)) return true;
    int32_t count = sectorStarCount(x, y, 0); // special sectors (negative) are passed over
    char name[20];
    for (int32_t k = 0; k < count; k++) {
        uint32_t index = static_cast<uint32_t>(k);
        starName(x, y, index, name);
        if (!nameStartsWith(name, l->text) || listedEarly(*l, makeSystemId(x, y, index))) continue;
        emit(l, x, y, index, generatedStar(x, y, index), name);
        if (full(*l)) return true;
    }
    return false;
}

void listGenerated(Listing* l, int32_t fromX, int32_t fromY) {
    if (!full(*l)) walkFindSectors(fromX, fromY, listSector, l);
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
