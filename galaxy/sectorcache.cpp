// The sector cache: shards of a hash table, each with its own lock and its own list of entries
// from the most to the least recently used.
#include "galaxy/sectorcache.h"

#include "galaxy/starfacts.h"
#include "galaxy/workpool.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace {

constexpr int32_t Shards = 32;

struct Node {
    uint32_t key;
    SectorHandle sector;
    Node* newer;
    Node* older;
    FactsHandle facts; // null until asked for
};

// What one kept sector costs: the entry, its node and the table's share; and its facts besides.
constexpr size_t EntryCost = sizeof(SectorStars) + 16 + sizeof(Node) + 48;
constexpr size_t FactsCost = sizeof(SectorFacts) + 16;

struct Shard {
    std::mutex lock;
    std::unordered_map<uint32_t, Node*> table;
    Node* newest = nullptr;
    Node* oldest = nullptr;
    size_t bytes = 0;
    size_t entries = 0;
};

// Never freed: worker threads may still read sectors while the process ends.
Shard* const shards = new Shard[Shards];
std::atomic<size_t> limit{DefaultSectorCacheLimit};
std::atomic<bool> enabled{true};

uint32_t keyOf(uint32_t x, uint32_t y, uint8_t variant) {
    return (static_cast<uint32_t>(variant) << 26) | (y << 13) | x;
}

Shard& shardOf(uint32_t key) {
    // Neighbouring sectors fall into different shards, so threads that work on one area spread.
    return shards[(key ^ (key >> 13) * 7) % Shards];
}

void unlink(Shard& s, Node* n) {
    (n->newer ? n->newer->older : s.newest) = n->older;
    (n->older ? n->older->newer : s.oldest) = n->newer;
}

void pushNewest(Shard& s, Node* n) {
    n->newer = nullptr;
    n->older = s.newest;
    (s.newest ? s.newest->newer : s.oldest) = n;
    s.newest = n;
}

// Under the shard's lock: the node, now the most recently used, or null.
Node* findNodeLocked(Shard& s, uint32_t key) {
    auto it = s.table.find(key);
    if (it == s.table.end()) return nullptr;
    Node* n = it->second;
    if (s.newest != n) {
        unlink(s, n);
        pushNewest(s, n);
    }
    return n;
}

SectorHandle findLocked(Shard& s, uint32_t key) {
    Node* n = findNodeLocked(s, key);
    return n ? n->sector : nullptr;
}

// Under the shard's lock: lets the oldest sectors go until the shard fits its room.
void evictLocked(Shard& s, size_t room, const Node* keep) {
    while (s.bytes > room && s.oldest && s.oldest != keep) {
        Node* old = s.oldest;
        unlink(s, old);
        s.table.erase(old->key);
        s.bytes -= EntryCost + (old->facts ? FactsCost : 0);
        s.entries--;
        delete old;
    }
}

// Under the shard's lock. A sector another thread kept meanwhile stays as it is.
Node* keepLocked(Shard& s, uint32_t key, const SectorHandle& sector) {
    auto it = s.table.find(key);
    if (it != s.table.end()) return it->second;
    Node* n = new Node{key, sector, nullptr, nullptr, nullptr};
    s.table.emplace(key, n);
    pushNewest(s, n);
    s.bytes += EntryCost;
    s.entries++;
    evictLocked(s, limit.load(std::memory_order_relaxed) / Shards, n);
    return n;
}

// Under the shard's lock: the facts go with the sector's entry (made again if it went meanwhile).
// Facts another thread kept meanwhile stay as they are; the kept ones are returned.
FactsHandle keepFactsLocked(Shard& s, uint32_t key, const SectorHandle& sector,
                            const FactsHandle& facts) {
    Node* n = keepLocked(s, key, sector);
    if (n->facts) return n->facts;
    n->facts = facts;
    s.bytes += FactsCost;
    evictLocked(s, limit.load(std::memory_order_relaxed) / Shards, n);
    return facts;
}

bool inGalaxy(uint32_t x, uint32_t y) {
    return x < 8192 && y < 8192;
}

const SectorHandle& emptySector() {
    static const SectorHandle empty = [] {
        auto s = std::make_shared<SectorStars>();
        *s = SectorStars{};
        s->special = -1;
        return SectorHandle(s);
    }();
    return empty;
}

SectorHandle generateHandle(uint32_t x, uint32_t y) {
    auto s = std::make_shared<SectorStars>();
    generateSectorEntry(s.get(), x, y);
    return s;
}

FactsHandle factsOf(const SectorStars& sector) {
    auto f = std::make_shared<SectorFacts>();
    sectorFacts(sector.x, sector.y, sector.byDepth, sector.count, f.get());
    return f;
}

const FactsHandle& emptyFacts() {
    static const FactsHandle empty = [] {
        auto f = std::make_shared<SectorFacts>();
        *f = SectorFacts{};
        return FactsHandle(f);
    }();
    return empty;
}

struct Preparation {
    std::vector<uint32_t> keys;
    std::vector<SectorHandle> made;
};

void prepareOne(int32_t i, void* context) {
    Preparation& p = *static_cast<Preparation*>(context);
    uint32_t key = p.keys[static_cast<size_t>(i)];
    p.made[static_cast<size_t>(i)] = generateHandle(key & 0x1FFF, (key >> 13) & 0x1FFF);
}

// Offers the keys of the box (held to the galaxy), row by row, to `take` under their shard's
// lock, until `room` of them were taken (`take` returns true for a key it takes).
template <typename Take>
void takeKeysOfBox(int32_t x0, int32_t y0, int32_t x1, int32_t y1, size_t room, Take take) {
    x0 = std::max(x0, 0), y0 = std::max(y0, 0);
    x1 = std::min(x1, 8191), y1 = std::min(y1, 8191);
    size_t taken = 0;
    for (int32_t y = y0; y <= y1 && taken < room; y++)
        for (int32_t x = x0; x <= x1 && taken < room; x++) {
            uint32_t key = keyOf(static_cast<uint32_t>(x), static_cast<uint32_t>(y), galaxyVariant);
            Shard& s = shardOf(key);
            std::lock_guard<std::mutex> hold(s.lock);
            if (take(s, key)) taken++;
        }
}

struct FactsPreparation {
    std::vector<uint32_t> keys;
    std::vector<SectorHandle> sectors;
    std::vector<FactsHandle> made;
};

// Reads the sector through the caller's handle and only takes memory (pool jobs free none).
void prepareFacts(int32_t i, void* context) {
    FactsPreparation& p = *static_cast<FactsPreparation*>(context);
    p.made[static_cast<size_t>(i)] = factsOf(*p.sectors[static_cast<size_t>(i)]);
}

} // namespace

void generateSectorEntry(SectorStars* out, uint32_t x, uint32_t y) {
    StarRecord list[64];
    int32_t n = generateSectorStars(list, x, y);
    out->x = x;
    out->y = y;
    out->variant = galaxyVariant;
    out->special = static_cast<int8_t>(findSpecialSector(x, y));
    out->count = static_cast<uint8_t>(n);
    // The map shows a special sector's own stars (none for the last entry, which only hides its
    // sector's stars) and at most 62 generated ones.
    int32_t shown = sectorStarCount(x, y, 0);
    if (shown < 0) shown = out->special < SpecialSectorCount - 1 ? n : 0;
    out->mapCount = static_cast<uint8_t>(shown);
    out->brightestType = 0;
    for (int32_t i = 0; i < shown; i++) {
        uint8_t t = list[i].type & 31;
        if (t < 14 && t > out->brightestType) out->brightestType = t;
    }
    // Highest first, equal heights in index order: each star's key is its height turned
    // around and its index, so the keys are distinct and a plain sort of them is stable.
    uint16_t keys[64];
    for (int32_t i = 0; i < n; i++) keys[i] = static_cast<uint16_t>(((127 - list[i].z) << 6) | i);
    std::sort(keys, keys + n);
    for (int32_t i = 0; i < n; i++) out->byDepth[i] = list[keys[i] & 63];
}

SectorHandle cachedSector(uint32_t x, uint32_t y) {
    if (!inGalaxy(x, y)) return emptySector();
    if (!enabled.load(std::memory_order_relaxed)) return generateHandle(x, y);
    uint32_t key = keyOf(x, y, galaxyVariant);
    Shard& s = shardOf(key);
    {
        std::lock_guard<std::mutex> hold(s.lock);
        if (SectorHandle found = findLocked(s, key)) return found;
    }
    SectorHandle made = generateHandle(x, y);
    std::lock_guard<std::mutex> hold(s.lock);
    keepLocked(s, key, made);
    return made;
}

SectorHandle peekCachedSector(uint32_t x, uint32_t y) {
    if (!inGalaxy(x, y)) return emptySector();
    if (!enabled.load(std::memory_order_relaxed)) return nullptr;
    uint32_t key = keyOf(x, y, galaxyVariant);
    Shard& s = shardOf(key);
    std::lock_guard<std::mutex> hold(s.lock);
    return findLocked(s, key);
}

void prepareSectors(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    if (!enabled.load(std::memory_order_relaxed)) return;
    Preparation p;
    takeKeysOfBox(x0, y0, x1, y1, limit.load(std::memory_order_relaxed) / EntryCost,
                  [&p](Shard& s, uint32_t key) {
                      if (s.table.count(key)) return false;
                      p.keys.push_back(key);
                      return true;
                  });
    p.made.resize(p.keys.size());
    parallelFor(static_cast<int32_t>(p.keys.size()), prepareOne, &p);
    for (size_t i = 0; i < p.keys.size(); i++) {
        Shard& s = shardOf(p.keys[i]);
        std::lock_guard<std::mutex> hold(s.lock);
        keepLocked(s, p.keys[i], p.made[i]);
    }
}

FactsHandle cachedSectorFacts(uint32_t x, uint32_t y) {
    if (!inGalaxy(x, y)) return emptyFacts();
    if (!enabled.load(std::memory_order_relaxed)) return factsOf(*generateHandle(x, y));
    uint32_t key = keyOf(x, y, galaxyVariant);
    Shard& s = shardOf(key);
    {
        std::lock_guard<std::mutex> hold(s.lock);
        Node* n = findNodeLocked(s, key);
        if (n && n->facts) return n->facts;
    }
    SectorHandle sector = cachedSector(x, y);
    FactsHandle made = factsOf(*sector);
    std::lock_guard<std::mutex> hold(s.lock);
    return keepFactsLocked(s, key, sector, made);
}

void prepareSectorFacts(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    if (!enabled.load(std::memory_order_relaxed)) return;
    prepareSectors(x0, y0, x1, y1);
    FactsPreparation p;
    takeKeysOfBox(x0, y0, x1, y1, limit.load(std::memory_order_relaxed) / (EntryCost + FactsCost),
                  [&p](Shard& s, uint32_t key) {
                      auto it = s.table.find(key);
                      if (it == s.table.end() || it->second->facts) return false;
                      p.keys.push_back(key);
                      p.sectors.push_back(it->second->sector);
                      return true;
                  });
    p.made.resize(p.keys.size());
    parallelFor(static_cast<int32_t>(p.keys.size()), prepareFacts, &p);
    for (size_t i = 0; i < p.keys.size(); i++) {
        Shard& s = shardOf(p.keys[i]);
        std::lock_guard<std::mutex> hold(s.lock);
        keepFactsLocked(s, p.keys[i], p.sectors[i], p.made[i]);
    }
}

void setSectorCacheLimit(size_t bytes) {
    limit.store(bytes);
    for (int32_t i = 0; i < Shards; i++) {
        std::lock_guard<std::mutex> hold(shards[i].lock);
        evictLocked(shards[i], bytes / Shards, nullptr);
    }
}

// The sum of one count over the shards, each read under its lock.
static size_t shardTotal(size_t Shard::*count) {
    size_t total = 0;
    for (int32_t i = 0; i < Shards; i++) {
        std::lock_guard<std::mutex> hold(shards[i].lock);
        total += shards[i].*count;
    }
    return total;
}

size_t sectorCacheBytes() {
    return shardTotal(&Shard::bytes);
}

size_t sectorCacheEntries() {
    return shardTotal(&Shard::entries);
}

void clearSectorCache() {
    for (int32_t i = 0; i < Shards; i++) {
        std::lock_guard<std::mutex> hold(shards[i].lock);
        evictLocked(shards[i], 0, nullptr);
        decltype(shards[i].table)().swap(shards[i].table); // its buckets too
    }
}

bool sectorCacheEnabled() {
    return enabled.load(std::memory_order_relaxed);
}

size_t sectorCacheRoom() {
    return limit.load(std::memory_order_relaxed) / EntryCost;
}

void setSectorCacheEnabled(bool on) {
    enabled.store(on);
    if (!on) clearSectorCache();
}
