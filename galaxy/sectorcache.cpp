// The sector cache: shards of a hash table, each with its own lock and its own list of entries
// from the most to the least recently used.
#include "galaxy/sectorcache.h"

#include "galaxy/workpool.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace {

constexpr int32_t Shards = 32;
constexpr size_t DefaultLimit = 24u << 20;

struct Node {
    uint32_t key;
    SectorHandle sector;
    Node* newer;
    Node* older;
};

// What one kept sector costs: the entry, its node and the table's share.
constexpr size_t EntryCost = sizeof(SectorStars) + 16 + sizeof(Node) + 48;

struct Shard {
    std::mutex lock;
    std::unordered_map<uint32_t, Node*> table;
    Node* newest = nullptr;
    Node* oldest = nullptr;
    size_t bytes = 0;
};

// Never freed: worker threads may still read sectors while the process ends.
Shard* const shards = new Shard[Shards];
std::atomic<size_t> limit{DefaultLimit};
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

// Under the shard's lock.
SectorHandle findLocked(Shard& s, uint32_t key) {
    auto it = s.table.find(key);
    if (it == s.table.end()) return nullptr;
    Node* n = it->second;
    if (s.newest != n) {
        unlink(s, n);
        pushNewest(s, n);
    }
    return n->sector;
}

// Under the shard's lock: lets the oldest sectors go until the shard fits its room.
void evictLocked(Shard& s, size_t room, const Node* keep) {
    while (s.bytes > room && s.oldest && s.oldest != keep) {
        Node* old = s.oldest;
        unlink(s, old);
        s.table.erase(old->key);
        delete old;
        s.bytes -= EntryCost;
    }
}

// Under the shard's lock. A sector another thread kept meanwhile stays as it is.
void keepLocked(Shard& s, uint32_t key, const SectorHandle& sector) {
    if (s.table.count(key)) return;
    Node* n = new Node{key, sector, nullptr, nullptr};
    s.table.emplace(key, n);
    pushNewest(s, n);
    s.bytes += EntryCost;
    evictLocked(s, limit.load(std::memory_order_relaxed) / Shards, n);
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

struct Preparation {
    std::vector<uint32_t> keys;
    std::vector<SectorHandle> made;
};

void prepareOne(int32_t i, void* context) {
    Preparation& p = *static_cast<Preparation*>(context);
    uint32_t key = p.keys[static_cast<size_t>(i)];
    p.made[static_cast<size_t>(i)] = generateHandle(key & 0x1FFF, (key >> 13) & 0x1FFF);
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
    std::stable_sort(list, list + n,
                     [](const StarRecord& a, const StarRecord& b) { return a.z > b.z; });
    std::copy(list, list + n, out->byDepth);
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

void prepareSectors(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    if (!enabled.load(std::memory_order_relaxed)) return;
    x0 = std::max(x0, 0), y0 = std::max(y0, 0);
    x1 = std::min(x1, 8191), y1 = std::min(y1, 8191);
    if (x0 > x1 || y0 > y1) return;
    size_t room = limit.load(std::memory_order_relaxed) / EntryCost;
    Preparation p;
    for (int32_t y = y0; y <= y1 && p.keys.size() < room; y++)
        for (int32_t x = x0; x <= x1 && p.keys.size() < room; x++) {
            uint32_t key = keyOf(static_cast<uint32_t>(x), static_cast<uint32_t>(y), galaxyVariant);
            Shard& s = shardOf(key);
            std::lock_guard<std::mutex> hold(s.lock);
            if (!s.table.count(key)) p.keys.push_back(key);
        }
    p.made.resize(p.keys.size());
    parallelFor(static_cast<int32_t>(p.keys.size()), prepareOne, &p);
    for (size_t i = 0; i < p.keys.size(); i++) {
        Shard& s = shardOf(p.keys[i]);
        std::lock_guard<std::mutex> hold(s.lock);
        keepLocked(s, p.keys[i], p.made[i]);
    }
}

void setSectorCacheLimit(size_t bytes) {
    limit.store(bytes);
    for (int32_t i = 0; i < Shards; i++) {
        std::lock_guard<std::mutex> hold(shards[i].lock);
        evictLocked(shards[i], bytes / Shards, nullptr);
    }
}

size_t sectorCacheBytes() {
    size_t total = 0;
    for (int32_t i = 0; i < Shards; i++) {
        std::lock_guard<std::mutex> hold(shards[i].lock);
        total += shards[i].bytes;
    }
    return total;
}

size_t sectorCacheEntries() {
    return sectorCacheBytes() / EntryCost;
}

void clearSectorCache() {
    for (int32_t i = 0; i < Shards; i++) {
        std::lock_guard<std::mutex> hold(shards[i].lock);
        evictLocked(shards[i], 0, nullptr);
        decltype(shards[i].table)().swap(shards[i].table); // its buckets too
    }
}

void setSectorCacheEnabled(bool on) {
    enabled.store(on);
    if (!on) clearSectorCache();
}
