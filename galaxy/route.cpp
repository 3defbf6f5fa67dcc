// The route search. Breadth first by jumps from both ends at once: each side reaches, layer by
// layer, the stars one more jump away, and keeps for each the least length at which that many
// jumps reach it and the star of the layer before that gives it. Where the two sides first meet
// lie the fewest-jump routes; the meeting star with the least length through it gives the
// shortest of them.
//
// A quick route, found by always jumping to the star nearest the destination, bounds the jump
// count: a star that cannot lie on a route that short (its jumps so far plus the fewest jumps
// that could cover the straight line to the other end) is left out. That keeps the search near
// the straight line between the two ends.
//
// Each layer is found sector by sector on all cores: a star not yet reached looks at the stars
// of the last layer in the sectors around it. Only the sectors near the search's front hold
// state. While everything reached fits the memory limit it is kept, and the route is read back
// from the meeting star; beyond that only the last layers are kept, and the route is found as
// two halves through the meeting star, each searched again.
#include "galaxy/route.h"

#include "galaxy/sectorcache.h"
#include "galaxy/tradepage.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <unordered_map>
#include <utility>

namespace {

constexpr int32_t Unreached = -1;
constexpr int32_t Pruned = -2; // cannot lie on a route within the bound
constexpr int32_t NoBound = INT32_MAX;
constexpr int Forward = 0, Backward = 1;

uint32_t sectorKey(uint32_t x, uint32_t y) {
    return (y << 13) | x;
}

// The sector of a place: offsets run from -64 to 63 around the sector's middle.
int32_t sectorOf(int32_t coordinate) {
    return (coordinate + 64) >> 7;
}

// ---- Jumps --------------------------------------------------------------------------------------

// The trade page's distance is (isqrt(s) * 51380) >> k, with s the sum of the squared doubled
// axis differences, halved until each axis fits 15 bits (k = 14 when none needs halving). For
// the short jumps a route is made of nothing is halved, so a jump is within the range exactly
// when s is below a square worked out once.
struct SectorOffset {
    int32_t dx, dy;
};

struct JumpRule {
    int32_t range;
    uint64_t below;  // an unhalved jump is within range when its s is below this
    int64_t reach;   // every jump within range is shorter than this, in doubled 1/128 sectors
    int32_t sectors; // so the stars in range of a star lie at most this many sectors away
    // Exactly: the sectors, relative to a star's own, that can hold stars in its range (the
    // corners of the square drop out). Empty for ranges so long that the square is taken whole.
    std::vector<SectorOffset> around;
};

JumpRule jumpRule(int32_t range) {
    JumpRule r;
    r.range = range;
    int64_t most = ((static_cast<int64_t>(range) + 1) * 16384 - 1) / 51380; // largest root in range
    r.below = static_cast<uint64_t>(most + 1) * static_cast<uint64_t>(most + 1);
    // From about 1,000 light years on, the halving can make a jump measure shorter than it is,
    // by up to a few hundred units; the reach allows for that.
    r.reach = range < 100000 ? most + 1 : most + 1 + 512;
    r.sectors = static_cast<int32_t>(std::min<int64_t>(((r.reach - 1) / 2 + 127) / 128, 8192));
    if (r.sectors <= 64) {
        // Stars of sectors d apart lie at least 128 |d| - 127 apart on that axis.
        auto gap = [](int32_t d) { return std::max<int64_t>(0, 128 * std::abs(d) - 127); };
        for (int32_t dy = -r.sectors; dy <= r.sectors; dy++)
            for (int32_t dx = -r.sectors; dx <= r.sectors; dx++)
                if (4 * (gap(dx) * gap(dx) + gap(dy) * gap(dy)) < r.reach * r.reach)
                    r.around.push_back(SectorOffset{dx, dy});
    }
    return r;
}

int32_t lengthOfSquare(uint32_t s) {
    uint32_t d = static_cast<uint32_t>(std::sqrt(static_cast<double>(s)));
    while (static_cast<uint64_t>(d) * d > s) d--;
    while (static_cast<uint64_t>(d + 1) * (d + 1) <= s) d++;
    return static_cast<int32_t>((static_cast<int64_t>(d) * 51380) >> 14);
}

int32_t axisGap(int32_t a, int32_t b) {
    return a > b ? a - b : b - a;
}

// The trade page's distance between the two places, or -1 when it is beyond the range.
inline int32_t jump(const JumpRule& r, const TradePlace& a, const TradePlace& b) {
    int32_t dx = 2 * axisGap(a.x, b.x), dy = 2 * axisGap(a.y, b.y), dz = 2 * axisGap(a.z, b.z);
    if (dx > 32767 || dy > 32767) {
        int32_t d = tradeDistance(a.x, a.y, a.z, b.x, b.y, b.z);
        return d <= r.range ? d : -1;
    }
    uint32_t s = static_cast<uint32_t>(dx * dx) + static_cast<uint32_t>(dy * dy) +
                 static_cast<uint32_t>(dz * dz);
    if (s >= r.below) return -1;
    return lengthOfSquare(s);
}

uint64_t squareBetween(const TradePlace& a, const TradePlace& b) {
    int64_t dx = 2 * (static_cast<int64_t>(a.x) - b.x), dy = 2 * (static_cast<int64_t>(a.y) - b.y),
            dz = 2 * (static_cast<int64_t>(a.z) - b.z);
    return static_cast<uint64_t>(dx * dx + dy * dy + dz * dz);
}

// The fewest jumps that could cover the straight line between the places: k jumps span less
// than k reaches, so no route has fewer.
int32_t jumpsAtLeast(const JumpRule& r, const TradePlace& a, const TradePlace& b) {
    uint64_t s = squareBetween(a, b);
    if (s == 0) return 0;
    uint64_t reach = static_cast<uint64_t>(r.reach);
    auto covers = [&](uint64_t k) { return (k * reach) * (k * reach) >= s; };
    uint64_t k =
        static_cast<uint64_t>(std::sqrt(static_cast<double>(s)) / static_cast<double>(reach));
    if (k < 1) k = 1;
    while (k > 1 && covers(k - 1)) k--;
    while (!covers(k)) k++;
    return static_cast<int32_t>(std::min<uint64_t>(k, INT32_MAX));
}

// ---- The area -----------------------------------------------------------------------------------

// The search area cut to the galaxy: sectors beyond it hold no stars.
struct SectorBox {
    int32_t x0, y0, x1, y1;
    bool holds(int32_t x, int32_t y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};

SectorBox galaxyPart(const RouteArea& a) {
    return SectorBox{std::max(a.x0, 0), std::max(a.y0, 0), std::min(a.x1, 8191),
                     std::min(a.y1, 8191)};
}

TradePlace placeOf(uint32_t x, uint32_t y, const StarRecord& r) {
    return TradePlace{static_cast<int32_t>(x << 7) + r.x, static_cast<int32_t>(y << 7) + r.y, r.z};
}

// ---- The search's state -------------------------------------------------------------------------

struct Mark {
    int32_t layer;  // jumps from that side's end; Unreached or Pruned
    int32_t length; // the least length at which that many jumps reach the star
    SystemId from;  // the star of the layer before that gives it
};

struct StarState {
    TradePlace place;
    Mark mark[2];
};

struct SectorState {
    uint32_t x, y;
    std::vector<StarState> stars; // by index
    int32_t open[2];              // stars each side has neither reached nor left out
    int32_t newest[2];            // the last layer each side reached here, -1 for none
};

size_t costOf(const SectorState& s) {
    return sizeof(SectorState) + 48 + s.stars.capacity() * sizeof(StarState);
}

struct FrontStar {
    TradePlace place;
    int32_t length;
    SystemId id;
};

typedef std::pair<int32_t, int32_t> FrontRange; // a stretch of the front list

struct FrontSector {
    int32_t x, y;
    FrontRange stars;
    int32_t left, right, bottom, top; // the box around its front stars' places
};

struct Side {
    TradePlace target;            // the other end: what the bound measures to
    int32_t layer;                // the last complete layer
    std::vector<FrontStar> front; // its stars, sector by sector
    std::vector<FrontSector> frontSectors;
    bool exhausted;
};

struct Search {
    JumpRule rule;
    SectorBox area;
    int32_t bound;
    bool keepAll; // every reached star is kept, so that the route can be followed back
    bool reportProgress;
    size_t limit, bytes, peak, releaseAt;
    TaskControl* control;
    std::unordered_map<uint32_t, std::unique_ptr<SectorState>> sectors;
    Side sides[2];
    TradePlace destination;
    SystemId nearest;
    int32_t nearestDistance;
    bool met;
    SystemId meet;
    int64_t meetLength;
};

void fillSectorState(SectorState* s, uint32_t x, uint32_t y) {
    SectorHandle h = cachedSector(x, y);
    s->x = x;
    s->y = y;
    s->stars.resize(h->count);
    for (int32_t k = 0; k < h->count; k++) {
        const StarRecord& r = h->byDepth[k];
        StarState& star = s->stars[r.index];
        star.place = placeOf(x, y, r);
        star.mark[0] = star.mark[1] = Mark{Unreached, 0, 0};
    }
    for (int d = 0; d < 2; d++) {
        s->open[d] = h->count;
        s->newest[d] = -1;
    }
}

struct Making {
    std::vector<uint32_t> keys;
    std::vector<std::unique_ptr<SectorState>> made;
};

void makeOne(int32_t i, void* context) {
    Making& m = *static_cast<Making*>(context);
    uint32_t key = m.keys[static_cast<size_t>(i)];
    m.made[static_cast<size_t>(i)].reset(new SectorState);
    fillSectorState(m.made[static_cast<size_t>(i)].get(), key & 0x1FFF, key >> 13);
}

// The state of every sector of the list, made on all cores where the search lacks it.
std::vector<SectorState*> sectorStates(Search& s, const std::vector<uint32_t>& keys) {
    std::vector<SectorState*> states(keys.size());
    std::vector<size_t> missing;
    Making m;
    for (size_t i = 0; i < keys.size(); i++) {
        auto it = s.sectors.find(keys[i]);
        if (it != s.sectors.end()) {
            states[i] = it->second.get();
        } else {
            missing.push_back(i);
            m.keys.push_back(keys[i]);
        }
    }
    m.made.resize(m.keys.size());
    parallelFor(static_cast<int32_t>(m.keys.size()), makeOne, &m);
    for (size_t k = 0; k < m.keys.size(); k++) {
        states[missing[k]] = m.made[k].get();
        s.bytes += costOf(*m.made[k]);
        s.sectors.emplace(m.keys[k], std::move(m.made[k]));
    }
    s.peak = std::max(s.peak, s.bytes);
    return states;
}

StarState* starAt(const Search& s, SystemId id) {
    auto it = s.sectors.find(sectorKey(systemSectorX(id), systemSectorY(id)));
    if (it == s.sectors.end()) return nullptr;
    size_t index = systemStarIndex(id);
    return index < it->second->stars.size() ? &it->second->stars[index] : nullptr;
}

// ---- One layer ----------------------------------------------------------------------------------

// The sectors whose stars a side's front may reach, in key order, each with the front's sectors
// around it. Where the front covers its box thickly, every sector of the box, each to look for
// the front in the front's list.
struct Nearby {
    std::vector<uint32_t> keys;
    std::vector<int32_t> first;  // per key, where its front sectors start in `fronts`; one more
    std::vector<int32_t> fronts; // indexes in the front's sector list
    bool scan;
};

Nearby sectorsNearFront(const Search& s, const Side& side) {
    const JumpRule& rule = s.rule;
    int32_t r = rule.sectors;
    int32_t x0 = INT32_MAX, y0 = INT32_MAX, x1 = INT32_MIN, y1 = INT32_MIN;
    for (const FrontSector& f : side.frontSectors) {
        x0 = std::min(x0, f.x), y0 = std::min(y0, f.y);
        x1 = std::max(x1, f.x), y1 = std::max(y1, f.y);
    }
    x0 = std::max(x0 - r, s.area.x0), y0 = std::max(y0 - r, s.area.y0);
    x1 = std::min(x1 + r, s.area.x1), y1 = std::min(y1 + r, s.area.y1);
    Nearby near;
    near.scan = false;
    if (x0 > x1 || y0 > y1) return near;
    int64_t box = static_cast<int64_t>(x1 - x0 + 1) * (y1 - y0 + 1);
    int64_t pairs =
        static_cast<int64_t>(rule.around.size()) * static_cast<int64_t>(side.frontSectors.size());
    if (rule.around.empty() || pairs >= box) {
        near.scan = true;
        for (int32_t y = y0; y <= y1; y++)
            for (int32_t x = x0; x <= x1; x++)
                near.keys.push_back(sectorKey(static_cast<uint32_t>(x), static_cast<uint32_t>(y)));
        return near;
    }
    std::vector<uint64_t> links; // sector key << 32 | front sector
    links.reserve(static_cast<size_t>(pairs));
    for (size_t k = 0; k < side.frontSectors.size(); k++) {
        const FrontSector& f = side.frontSectors[k];
        for (const SectorOffset& o : rule.around) {
            int32_t x = f.x + o.dx, y = f.y + o.dy;
            if (s.area.holds(x, y))
                links.push_back(static_cast<uint64_t>(
                                    sectorKey(static_cast<uint32_t>(x), static_cast<uint32_t>(y)))
                                    << 32 |
                                k);
        }
    }
    std::sort(links.begin(), links.end());
    near.fronts.reserve(links.size());
    for (uint64_t link : links) {
        uint32_t key = static_cast<uint32_t>(link >> 32);
        if (near.keys.empty() || near.keys.back() != key) {
            near.keys.push_back(key);
            near.first.push_back(static_cast<int32_t>(near.fronts.size()));
        }
        near.fronts.push_back(static_cast<int32_t>(link & 0xFFFFFFFF));
    }
    near.first.push_back(static_cast<int32_t>(near.fronts.size()));
    return near;
}

struct Reaching {
    const Search* search;
    int side;
    int32_t next;
    const Nearby* near;
    const std::vector<SectorState*>* states;
    std::vector<int32_t> reached; // per sector: stars reached in this layer
};

// The front's sectors around sector i of the layer.
void frontNear(const Reaching& job, size_t i, const SectorState& n,
               std::vector<const FrontSector*>* out) {
    const Side& side = job.search->sides[job.side];
    out->clear();
    if (!job.near->scan) {
        for (int32_t k = job.near->first[i]; k < job.near->first[i + 1]; k++)
            out->push_back(
                &side.frontSectors[static_cast<size_t>(job.near->fronts[static_cast<size_t>(k)])]);
        return;
    }
    int32_t r = job.search->rule.sectors, nx = static_cast<int32_t>(n.x),
            ny = static_cast<int32_t>(n.y);
    for (const FrontSector& f : side.frontSectors)
        if (axisGap(f.x, nx) <= r && axisGap(f.y, ny) <= r) out->push_back(&f);
}

// One sector's part of a layer: each star the side has not reached takes the front star that
// reaches it at the least length (the lower id among equals). Only this sector's stars change,
// so sectors can go in parallel.
void reachSector(int32_t i, void* context) {
    Reaching& job = *static_cast<Reaching*>(context);
    const Search& s = *job.search;
    if (stopRequested(s.control)) return;
    SectorState* n = (*job.states)[static_cast<size_t>(i)];
    const int d = job.side;
    if (n->open[d] == 0) return;
    std::vector<const FrontSector*> near;
    frontNear(job, static_cast<size_t>(i), *n, &near);
    if (near.empty()) return;
    // A front sector whose box lies beyond the reach of a star in the plane is passed over.
    const bool boxes = s.rule.reach < 32768;
    const Side& side = s.sides[d];
    const FrontStar* front = side.front.data();
    int32_t reached = 0;
    for (StarState& star : n->stars) {
        Mark& mark = star.mark[d];
        if (mark.layer != Unreached) continue;
        int64_t best = INT64_MAX;
        SystemId bestFrom = 0;
        for (const FrontSector* f : near) {
            if (boxes) {
                const TradePlace& p = star.place;
                int64_t gx = std::max({f->left - p.x, p.x - f->right, 0}),
                        gy = std::max({f->bottom - p.y, p.y - f->top, 0});
                if (static_cast<uint64_t>(4 * (gx * gx + gy * gy)) >= s.rule.below) continue;
            }
            for (int32_t k = f->stars.first; k < f->stars.second; k++) {
                const FrontStar& g = front[k];
                if (g.length > best) continue; // nothing shorter through it
                int32_t length = jump(s.rule, star.place, g.place);
                if (length < 0) continue;
                int64_t total = static_cast<int64_t>(g.length) + length;
                if (total < best || (total == best && g.id < bestFrom)) {
                    best = total;
                    bestFrom = g.id;
                }
            }
        }
        if (best == INT64_MAX) continue;
        n->open[d]--;
        if (s.bound != NoBound &&
            static_cast<int64_t>(job.next) + jumpsAtLeast(s.rule, star.place, side.target) >
                s.bound) {
            mark.layer = Pruned;
            continue;
        }
        mark = Mark{job.next, static_cast<int32_t>(std::min<int64_t>(best, INT32_MAX)), bestFrom};
        reached++;
    }
    job.reached[static_cast<size_t>(i)] = reached;
}

FrontSector frontSector(const SectorState& n, const std::vector<FrontStar>& front,
                        FrontRange stars) {
    FrontSector f{static_cast<int32_t>(n.x),
                  static_cast<int32_t>(n.y),
                  stars,
                  INT32_MAX,
                  INT32_MIN,
                  INT32_MAX,
                  INT32_MIN};
    for (int32_t k = stars.first; k < stars.second; k++) {
        const TradePlace& p = front[static_cast<size_t>(k)].place;
        f.left = std::min(f.left, p.x), f.right = std::max(f.right, p.x);
        f.bottom = std::min(f.bottom, p.y), f.top = std::max(f.top, p.y);
    }
    return f;
}

// Lists the new layer as the side's front, noting where it meets the other side and, going
// forward, the reached star nearest the destination.
void collectLayer(Search& s, int d, const Reaching& job) {
    Side& side = s.sides[d];
    const Side& other = s.sides[1 - d];
    side.front.clear();
    side.frontSectors.clear();
    for (size_t i = 0; i < job.states->size(); i++) {
        if (job.reached[i] == 0) continue;
        SectorState* n = (*job.states)[i];
        int32_t begin = static_cast<int32_t>(side.front.size());
        for (size_t index = 0; index < n->stars.size(); index++) {
            const StarState& star = n->stars[index];
            if (star.mark[d].layer != job.next) continue;
            SystemId id = makeSystemId(n->x, n->y, static_cast<uint32_t>(index));
            side.front.push_back(FrontStar{star.place, star.mark[d].length, id});
            if (star.mark[1 - d].layer == other.layer) {
                int64_t through =
                    static_cast<int64_t>(star.mark[d].length) + star.mark[1 - d].length;
                if (!s.met || through < s.meetLength || (through == s.meetLength && id < s.meet)) {
                    s.met = true;
                    s.meet = id;
                    s.meetLength = through;
                }
            }
            if (d == Forward) {
                const TradePlace& p = star.place;
                const TradePlace& t = s.destination;
                int32_t away = tradeDistance(p.x, p.y, p.z, t.x, t.y, t.z);
                if (away < s.nearestDistance || (away == s.nearestDistance && id < s.nearest)) {
                    s.nearest = id;
                    s.nearestDistance = away;
                }
            }
        }
        int32_t end = static_cast<int32_t>(side.front.size());
        n->newest[d] = job.next;
        side.frontSectors.push_back(frontSector(*n, side.front, FrontRange(begin, end)));
    }
    side.layer = job.next;
    if (side.front.empty()) side.exhausted = true;
}

// Once the state no longer keeps everything, a sector goes when neither side has stars of its
// last two layers there (stars of older layers are never in range of a front) and no front can
// reach into it (where it would find its stars again and look at them once more). Sectors go
// in batches, each time the state has grown by half.
void releaseOldSectors(Search& s) {
    if (s.keepAll || s.bytes < s.releaseAt) return;
    int32_t forward = s.sides[Forward].layer, backward = s.sides[Backward].layer;
    std::vector<uint32_t> near = sectorsNearFront(s, s.sides[Forward]).keys,
                          nearBackward = sectorsNearFront(s, s.sides[Backward]).keys;
    near.insert(near.end(), nearBackward.begin(), nearBackward.end());
    std::sort(near.begin(), near.end());
    for (auto it = s.sectors.begin(); it != s.sectors.end();) {
        const SectorState& n = *it->second;
        if (n.newest[Forward] >= forward - 1 || n.newest[Backward] >= backward - 1 ||
            std::binary_search(near.begin(), near.end(), it->first)) {
            ++it;
        } else {
            s.bytes -= costOf(n);
            it = s.sectors.erase(it);
        }
    }
    s.releaseAt = std::max(s.bytes + s.bytes / 2, s.limit / 4);
}

// One more layer on side d. Past the memory limit the search goes on keeping only what its
// fronts need.
void expand(Search& s, int d) {
    Side& side = s.sides[d];
    Nearby near = sectorsNearFront(s, side);
    std::vector<SectorState*> states = sectorStates(s, near.keys);
    if (s.keepAll && s.bytes > s.limit) {
        s.keepAll = false;
        s.releaseAt = 0;
    }
    Reaching job{&s, d, side.layer + 1, &near, &states, std::vector<int32_t>(states.size())};
    parallelFor(static_cast<int32_t>(states.size()), reachSector, &job);
    if (stopRequested(s.control)) return;
    collectLayer(s, d, job);
    releaseOldSectors(s);
}

void seedSide(Search& s, int d, SystemId end, const TradePlace& target) {
    uint32_t key = sectorKey(systemSectorX(end), systemSectorY(end));
    SectorState* n = sectorStates(s, std::vector<uint32_t>{key})[0];
    StarState& star = n->stars[systemStarIndex(end)];
    star.mark[d] = Mark{0, 0, end};
    n->open[d]--;
    n->newest[d] = 0;
    Side& side = s.sides[d];
    side.target = target;
    side.layer = 0;
    side.front.assign(1, FrontStar{star.place, 0, end});
    side.frontSectors.assign(1, frontSector(*n, side.front, FrontRange(0, 1)));
    side.exhausted = false;
}

enum SearchEnd { Met, Unconnected, Stopped };

struct Plan {
    JumpRule rule;
    SectorBox area;
    size_t limit;
    TaskControl* control;
    SystemId nearest; // for Unconnected
    int32_t nearestDistance;
    size_t peak; // the most any search held
};

SearchEnd runSearch(Search& s, SystemId from, const TradePlace& fromPlace, SystemId to,
                    const TradePlace& toPlace) {
    s.destination = toPlace;
    s.nearest = from;
    s.nearestDistance =
        tradeDistance(fromPlace.x, fromPlace.y, fromPlace.z, toPlace.x, toPlace.y, toPlace.z);
    s.met = false;
    seedSide(s, Forward, from, toPlace);
    seedSide(s, Backward, to, fromPlace);
    for (;;) {
        if (stopRequested(s.control)) return Stopped;
        const Side &forward = s.sides[Forward], &backward = s.sides[Backward];
        if (forward.exhausted) return Unconnected;
        // While everything is kept, the side with the smaller front goes on, which costs least.
        // Once not, the side with fewer layers, so that they meet half way and the route splits
        // into even halves. When the destination's side has run out, the start's side goes on
        // alone to find every star it can reach.
        bool forwardOn = s.keepAll ? forward.front.size() <= backward.front.size()
                                   : forward.layer <= backward.layer;
        expand(s, backward.exhausted || forwardOn ? Forward : Backward);
        if (stopRequested(s.control)) return Stopped;
        if (s.met) return Met;
        if (s.reportProgress && s.control) {
            int32_t done = forward.layer + backward.layer;
            if (done >= s.control->total) s.control->total = done + 1;
            s.control->done = done;
        }
    }
}

void startSearch(Search& s, const Plan& plan, int32_t bound, bool top) {
    s.rule = plan.rule;
    s.area = plan.area;
    s.bound = bound;
    s.keepAll = true;
    s.reportProgress = top;
    s.limit = plan.limit;
    s.bytes = s.peak = s.releaseAt = 0;
    s.control = plan.control;
}

// The stars from `id` back to the end of side d, following each star's star of the layer before.
void followBack(const Search& s, SystemId id, int d, std::vector<SystemId>* out) {
    for (;;) {
        out->push_back(id);
        const StarState* star = starAt(s, id);
        if (!star || star->mark[d].layer <= 0) return;
        id = star->mark[d].from;
    }
}

// The stars of a fewest-jump, least-length route from `from` to `to`, both included. `bound`:
// no route needs more jumps (NoBound when none is known).
SearchEnd solve(Plan& plan, SystemId from, SystemId to, int32_t bound, bool top,
                std::vector<SystemId>* route) {
    TradePlace fromPlace, toPlace;
    starPlace(from, &fromPlace);
    starPlace(to, &toPlace);
    if (from == to) {
        route->push_back(from);
        return Met;
    }
    if (jump(plan.rule, fromPlace, toPlace) >= 0) {
        route->push_back(from);
        route->push_back(to);
        return Met;
    }
    SystemId middle = from;
    int32_t jumpsBefore = 0, jumpsAfter = 0;
    {
        Search s;
        startSearch(s, plan, bound, top);
        SearchEnd end = runSearch(s, from, fromPlace, to, toPlace);
        plan.peak = std::max(plan.peak, s.peak);
        if (end == Unconnected) {
            plan.nearest = s.nearest;
            plan.nearestDistance = s.nearestDistance;
        }
        if (end != Met) return end;
        if (s.keepAll) {
            std::vector<SystemId> back;
            followBack(s, s.meet, Forward, &back);
            route->insert(route->end(), back.rbegin(), back.rend());
            back.clear();
            followBack(s, s.meet, Backward, &back);
            route->insert(route->end(), back.begin() + 1, back.end());
            return Met;
        }
        middle = s.meet;
        jumpsBefore = s.sides[Forward].layer;
        jumpsAfter = s.sides[Backward].layer;
        // Met at one end (the other side had not moved): the star before it on the route is
        // still known and splits the route instead.
        if (middle == to) {
            middle = starAt(s, to)->mark[Forward].from;
            jumpsBefore--, jumpsAfter++;
        } else if (middle == from) {
            middle = starAt(s, from)->mark[Backward].from;
            jumpsBefore++, jumpsAfter--;
        }
    }
    // The meeting star lies on a best route: the best route to it and the best route on from it,
    // each searched with its jump count as the bound, make one.
    SearchEnd end = solve(plan, from, middle, jumpsBefore, false, route);
    if (end != Met) return end;
    route->pop_back();
    return solve(plan, middle, to, jumpsAfter, false, route);
}

// A route made by always jumping to the star in range nearest the destination; its jump count,
// or NoBound when it gets stuck.
int32_t greedyJumps(const Plan& plan, const TradePlace& from, const TradePlace& to) {
    const JumpRule& rule = plan.rule;
    const SectorBox& area = plan.area;
    TradePlace here = from;
    for (int32_t jumps = 0;; jumps++) {
        if (jump(rule, here, to) >= 0) return jumps + 1;
        if (stopRequested(plan.control) || jumps == NoBound - 1) return NoBound;
        uint64_t nearest = squareBetween(here, to);
        SystemId nearestId = 0;
        bool found = false; // a star nearer than here
        TradePlace next = here;
        int32_t hx = sectorOf(here.x), hy = sectorOf(here.y), r = rule.sectors;
        for (int32_t y = std::max(hy - r, area.y0); y <= std::min(hy + r, area.y1); y++)
            for (int32_t x = std::max(hx - r, area.x0); x <= std::min(hx + r, area.x1); x++) {
                SectorHandle h = cachedSector(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
                for (int32_t k = 0; k < h->count; k++) {
                    const StarRecord& rec = h->byDepth[k];
                    TradePlace p = placeOf(static_cast<uint32_t>(x), static_cast<uint32_t>(y), rec);
                    uint64_t square = squareBetween(p, to);
                    if (square > nearest || jump(rule, here, p) < 0) continue;
                    SystemId id =
                        makeSystemId(static_cast<uint32_t>(x), static_cast<uint32_t>(y), rec.index);
                    if (square < nearest || (found && id < nearestId)) {
                        found = true;
                        nearest = square;
                        nearestId = id;
                        next = p;
                    }
                }
            }
        if (!found) return NoBound;
        here = next;
    }
}

} // namespace

RouteArea routeArea(SystemId from, SystemId to) {
    int32_t ax = static_cast<int32_t>(systemSectorX(from)),
            ay = static_cast<int32_t>(systemSectorY(from));
    int32_t bx = static_cast<int32_t>(systemSectorX(to)),
            by = static_cast<int32_t>(systemSectorY(to));
    return RouteArea{std::min(ax, bx) - RouteMargin, std::min(ay, by) - RouteMargin,
                     std::max(ax, bx) + RouteMargin, std::max(ay, by) + RouteMargin};
}

int64_t routeAreaSectors(const RouteArea& a) {
    return static_cast<int64_t>(a.x1 - a.x0 + 1) * (a.y1 - a.y0 + 1);
}

bool starPlace(SystemId id, TradePlace* out) {
    uint32_t x = systemSectorX(id), y = systemSectorY(id), index = systemStarIndex(id);
    SectorHandle h = cachedSector(x, y);
    for (int32_t k = 0; k < h->count; k++)
        if (h->byDepth[k].index == index) {
            *out = placeOf(x, y, h->byDepth[k]);
            return true;
        }
    return false;
}

int32_t jumpLength(const TradePlace& a, const TradePlace& b, int32_t range) {
    return jump(jumpRule(range), a, b);
}

RouteCheck checkRoute(SystemId from, SystemId to, int32_t range) {
    TradePlace place;
    if (range <= 0) return RouteNoRange;
    if (!starPlace(from, &place)) return RouteNoStart;
    if (!starPlace(to, &place)) return RouteNoDestination;
    if (routeAreaSectors(routeArea(from, to)) > MaxRouteAreaSectors) return RouteAreaTooLarge;
    return RouteOk;
}

void planRoute(SystemId from, SystemId to, int32_t range, TaskControl* control, RouteResult* out,
               const RouteOptions& options) {
    out->hops.clear();
    out->nearest = from;
    out->nearestDistance = 0;
    out->peakBytes = 0;
    out->check = checkRoute(from, to, range);
    out->outcome = RouteRefused;
    if (out->check != RouteOk) return;
    Plan plan;
    plan.rule = jumpRule(range);
    plan.area = galaxyPart(routeArea(from, to));
    plan.limit = options.memoryLimit;
    plan.control = control;
    plan.peak = 0;
    TradePlace fromPlace, toPlace;
    starPlace(from, &fromPlace);
    starPlace(to, &toPlace);
    plan.nearest = from;
    plan.nearestDistance =
        tradeDistance(fromPlace.x, fromPlace.y, fromPlace.z, toPlace.x, toPlace.y, toPlace.z);
    int32_t bound = NoBound;
    if (from != to && jump(plan.rule, fromPlace, toPlace) < 0)
        bound =
            std::min(greedyJumps(plan, fromPlace, toPlace), greedyJumps(plan, toPlace, fromPlace));
    if (control) {
        control->total =
            bound != NoBound ? bound : std::max(jumpsAtLeast(plan.rule, fromPlace, toPlace), 1);
        control->done = 0;
    }
    std::vector<SystemId> route;
    SearchEnd end = solve(plan, from, to, bound, true, &route);
    out->peakBytes = plan.peak;
    if (end == Stopped) {
        out->outcome = RouteStopped;
        return;
    }
    if (end == Unconnected) {
        out->outcome = RouteNone;
        out->nearest = plan.nearest;
        out->nearestDistance = plan.nearestDistance;
        return;
    }
    out->outcome = RouteFound;
    int32_t total = 0;
    TradePlace previous = fromPlace;
    for (SystemId id : route) {
        RouteHop hop;
        hop.id = id;
        starPlace(id, &hop.place);
        hop.jump = id == from ? 0 : jump(plan.rule, previous, hop.place);
        total += hop.jump;
        hop.total = total;
        previous = hop.place;
        out->hops.push_back(hop);
    }
    if (control) control->done = control->total.load();
}
