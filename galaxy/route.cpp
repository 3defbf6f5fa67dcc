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

// ---- Jumps ------------------------------------------------------------------------------------

// The trade page's distance is (isqrt(s) * 51380) >> k, with s the sum of the squared doubled
// axis differences, halved until each axis fits 15 bits (k = 14 when none needs halving). For
// the short jumps a route is made of nothing is halved, so a jump is within the range exactly
// when s is below a square worked out once.
struct JumpRule {
    int32_t range;
    uint64_t below;  // an unhalved jump is within range when its s is below this
    int64_t reach;   // every jump within range is shorter than this, in doubled 1/128 sectors
    int32_t sectors; // so the stars in range of a star lie at most this many sectors away
};

JumpRule jumpRule(int32_t range) {
    JumpRule r;
    r.range = range;
    int64_t most = ((static_cast<int64_t>(range) + 1) * 16384 - 1) / 51380; // largest root in range
    r.below = static_cast<uint64_t>(most + 1) * static_cast<uint64_t>(most + 1);
    // From about 1,000 light years on, halving can make a jump measure shorter than it is; by
    // less than 3 halvings' worth of 64 units each.
    r.reach = range < 100000 ? most + 1 : most + 1 + 512;
    r.sectors = static_cast<int32_t>(std::min<int64_t>(((r.reach - 1) / 2 + 127) / 128, 8192));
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
inline int32_t jump(const JumpRule& r, const StarPlace& a, const StarPlace& b) {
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

uint64_t squareBetween(const StarPlace& a, const StarPlace& b) {
    int64_t dx = 2 * (static_cast<int64_t>(a.x) - b.x), dy = 2 * (static_cast<int64_t>(a.y) - b.y),
            dz = 2 * (static_cast<int64_t>(a.z) - b.z);
    return static_cast<uint64_t>(dx * dx + dy * dy + dz * dz);
}

// The fewest jumps that could cover the straight line between the places: k jumps span less
// than k reaches, so no route has fewer.
int32_t jumpsAtLeast(const JumpRule& r, const StarPlace& a, const StarPlace& b) {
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

// ---- The area ---------------------------------------------------------------------------------

// The search area cut to the galaxy: sectors beyond it hold no stars.
struct SectorBox {
    int32_t x0, y0, x1, y1;
    bool holds(int32_t x, int32_t y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};

SectorBox galaxyPart(const RouteArea& a) {
    return SectorBox{std::max(a.x0, 0), std::max(a.y0, 0), std::min(a.x1, 8191),
                     std::min(a.y1, 8191)};
}

StarPlace placeOf(uint32_t x, uint32_t y, const StarRecord& r) {
    return StarPlace{static_cast<int32_t>(x << 7) + r.x, static_cast<int32_t>(y << 7) + r.y, r.z};
}

// ---- The search's state -------------------------------------------------------------------------

struct Mark {
    int32_t layer;  // jumps from that side's end; Unreached or Pruned
    int32_t length; // the least length at which that many jumps reach the star
    SystemId from;  // the star of the layer before that gives it
};

struct StarState {
    StarPlace place;
    Mark mark[2];
};

struct SectorState {
    uint32_t x, y;
    std::vector<StarState> stars;       // by index
    int32_t open[2];                    // stars each side has neither reached nor left out
    int32_t frontBegin[2], frontEnd[2]; // its stars in each side's front list
    int32_t newest[2];                  // the last layer each side reached here, -1 for none
};

size_t costOf(const SectorState& s) {
    return sizeof(SectorState) + 48 + s.stars.capacity() * sizeof(StarState);
}

struct FrontStar {
    StarPlace place;
    int32_t length;
    SystemId id;
};

struct Side {
    StarPlace target;             // the other end: what the bound measures to
    int32_t layer;                // the last complete layer
    std::vector<FrontStar> front; // its stars, sector by sector
    std::vector<SectorState*> frontSectors;
    bool exhausted;
};

struct Search {
    JumpRule rule;
    SectorBox area;
    int32_t bound;
    bool keepAll;
    bool reportProgress;
    size_t limit, bytes;
    TaskControl* control;
    std::unordered_map<uint32_t, std::unique_ptr<SectorState>> sectors;
    Side sides[2];
    StarPlace destination;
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
        s->frontBegin[d] = s->frontEnd[d] = 0;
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

// Makes the state of every sector of the list the search lacks, on all cores.
void makeSectors(Search& s, const std::vector<uint32_t>& keys) {
    Making m;
    for (uint32_t key : keys)
        if (!s.sectors.count(key)) m.keys.push_back(key);
    m.made.resize(m.keys.size());
    parallelFor(static_cast<int32_t>(m.keys.size()), makeOne, &m);
    for (size_t i = 0; i < m.keys.size(); i++) {
        s.bytes += costOf(*m.made[i]);
        s.sectors.emplace(m.keys[i], std::move(m.made[i]));
    }
}

SectorState* sectorAt(const Search& s, uint32_t key) {
    auto it = s.sectors.find(key);
    return it == s.sectors.end() ? nullptr : it->second.get();
}

StarState* starAt(const Search& s, SystemId id) {
    SectorState* sector = sectorAt(s, sectorKey(systemSectorX(id), systemSectorY(id)));
    size_t index = systemStarIndex(id);
    return sector && index < sector->stars.size() ? &sector->stars[index] : nullptr;
}

// ---- One layer --------------------------------------------------------------------------------

// The sectors whose stars the side's front may reach, in key order.
std::vector<uint32_t> sectorsNearFront(const Search& s, const Side& side) {
    int32_t r = s.rule.sectors;
    int32_t x0 = INT32_MAX, y0 = INT32_MAX, x1 = INT32_MIN, y1 = INT32_MIN;
    for (const SectorState* f : side.frontSectors) {
        x0 = std::min(x0, static_cast<int32_t>(f->x));
        y0 = std::min(y0, static_cast<int32_t>(f->y));
        x1 = std::max(x1, static_cast<int32_t>(f->x));
        y1 = std::max(y1, static_cast<int32_t>(f->y));
    }
    x0 = std::max(x0 - r, s.area.x0), y0 = std::max(y0 - r, s.area.y0);
    x1 = std::min(x1 + r, s.area.x1), y1 = std::min(y1 + r, s.area.y1);
    std::vector<uint32_t> keys;
    if (x0 > x1 || y0 > y1) return keys;
    int64_t box = static_cast<int64_t>(x1 - x0 + 1) * (y1 - y0 + 1);
    int64_t around = static_cast<int64_t>(2 * r + 1) * (2 * r + 1);
    if (around * static_cast<int64_t>(side.frontSectors.size()) >= box) {
        for (int32_t y = y0; y <= y1; y++)
            for (int32_t x = x0; x <= x1; x++)
                keys.push_back(sectorKey(static_cast<uint32_t>(x), static_cast<uint32_t>(y)));
        return keys;
    }
    for (const SectorState* f : side.frontSectors)
        for (int32_t y = std::max(static_cast<int32_t>(f->y) - r, y0);
             y <= std::min(static_cast<int32_t>(f->y) + r, y1); y++)
            for (int32_t x = std::max(static_cast<int32_t>(f->x) - r, x0);
                 x <= std::min(static_cast<int32_t>(f->x) + r, x1); x++)
                keys.push_back(sectorKey(static_cast<uint32_t>(x), static_cast<uint32_t>(y)));
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    return keys;
}

struct Reaching {
    Search* search;
    int side;
    int32_t next;
    const std::vector<uint32_t>* keys;
    bool scanFront; // find the front's sectors near a sector in the front's list, not around it
};

typedef std::pair<int32_t, int32_t> FrontRange;

// The stretches of the front list that lie in the sectors around `n`.
void frontNear(const Reaching& job, const SectorState& n, std::vector<FrontRange>* out) {
    const Search& s = *job.search;
    const Side& side = s.sides[job.side];
    int32_t r = s.rule.sectors, nx = static_cast<int32_t>(n.x), ny = static_cast<int32_t>(n.y);
    out->clear();
    if (job.scanFront) {
        for (const SectorState* f : side.frontSectors)
            if (axisGap(static_cast<int32_t>(f->x), nx) <= r &&
                axisGap(static_cast<int32_t>(f->y), ny) <= r)
                out->push_back(FrontRange(f->frontBegin[job.side], f->frontEnd[job.side]));
        return;
    }
    for (int32_t y = std::max(ny - r, s.area.y0); y <= std::min(ny + r, s.area.y1); y++)
        for (int32_t x = std::max(nx - r, s.area.x0); x <= std::min(nx + r, s.area.x1); x++) {
            const SectorState* f =
                sectorAt(s, sectorKey(static_cast<uint32_t>(x), static_cast<uint32_t>(y)));
            if (f && f->frontEnd[job.side] > f->frontBegin[job.side])
                out->push_back(FrontRange(f->frontBegin[job.side], f->frontEnd[job.side]));
        }
}

// One sector's part of a layer: each star the side has not reached takes the front star that
// reaches it at the least length (the lower id among equals). Only this sector's stars change,
// so sectors can go in parallel.
void reachSector(int32_t i, void* context) {
    const Reaching& job = *static_cast<const Reaching*>(context);
    const Search& s = *job.search;
    if (stopRequested(s.control)) return;
    SectorState* n = sectorAt(s, (*job.keys)[static_cast<size_t>(i)]);
    const int d = job.side;
    if (n->open[d] == 0) return;
    thread_local std::vector<FrontRange> ranges;
    frontNear(job, *n, &ranges);
    if (ranges.empty()) return;
    const Side& side = s.sides[d];
    const FrontStar* front = side.front.data();
    for (StarState& star : n->stars) {
        Mark& mark = star.mark[d];
        if (mark.layer != Unreached) continue;
        int64_t best = INT64_MAX;
        SystemId bestFrom = 0;
        for (const FrontRange& range : ranges)
            for (int32_t k = range.first; k < range.second; k++) {
                const FrontStar& f = front[k];
                if (f.length > best) continue; // nothing shorter through it
                int32_t length = jump(s.rule, star.place, f.place);
                if (length < 0) continue;
                int64_t total = static_cast<int64_t>(f.length) + length;
                if (total < best || (total == best && f.id < bestFrom)) {
                    best = total;
                    bestFrom = f.id;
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
    }
}

// Lists the new layer as the side's front, noting where it meets the other side and, going
// forward, the reached star nearest the destination.
void collectLayer(Search& s, int d, int32_t next, const std::vector<uint32_t>& keys) {
    Side& side = s.sides[d];
    const Side& other = s.sides[1 - d];
    for (SectorState* f : side.frontSectors) f->frontBegin[d] = f->frontEnd[d] = 0;
    side.front.clear();
    side.frontSectors.clear();
    for (uint32_t key : keys) {
        SectorState* n = sectorAt(s, key);
        int32_t begin = static_cast<int32_t>(side.front.size());
        for (size_t index = 0; index < n->stars.size(); index++) {
            const StarState& star = n->stars[index];
            if (star.mark[d].layer != next) continue;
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
                const StarPlace& p = star.place;
                const StarPlace& t = s.destination;
                int32_t away = tradeDistance(p.x, p.y, p.z, t.x, t.y, t.z);
                if (away < s.nearestDistance || (away == s.nearestDistance && id < s.nearest)) {
                    s.nearest = id;
                    s.nearestDistance = away;
                }
            }
        }
        int32_t end = static_cast<int32_t>(side.front.size());
        if (end > begin) {
            n->frontBegin[d] = begin;
            n->frontEnd[d] = end;
            n->newest[d] = next;
            side.frontSectors.push_back(n);
        }
    }
    side.layer = next;
    if (side.front.empty()) side.exhausted = true;
}

// Without keeping everything, a sector goes once neither side has stars in its last two
// layers there: stars of older layers cannot be in range of the front.
void releaseOldSectors(Search& s) {
    if (s.keepAll) return;
    int32_t forward = s.sides[Forward].layer, backward = s.sides[Backward].layer;
    for (auto it = s.sectors.begin(); it != s.sectors.end();) {
        const SectorState& n = *it->second;
        if (n.newest[Forward] >= forward - 1 || n.newest[Backward] >= backward - 1) {
            ++it;
        } else {
            s.bytes -= costOf(n);
            it = s.sectors.erase(it);
        }
    }
}

// One more layer on side d. False when the state would pass the memory limit.
bool expand(Search& s, int d) {
    Side& side = s.sides[d];
    int32_t next = side.layer + 1;
    std::vector<uint32_t> keys = sectorsNearFront(s, side);
    makeSectors(s, keys);
    if (s.keepAll && s.bytes > s.limit) return false;
    int64_t around = static_cast<int64_t>(2 * s.rule.sectors + 1) * (2 * s.rule.sectors + 1);
    Reaching job{&s, d, next, &keys, around > static_cast<int64_t>(side.frontSectors.size())};
    parallelFor(static_cast<int32_t>(keys.size()), reachSector, &job);
    if (stopRequested(s.control)) return true;
    collectLayer(s, d, next, keys);
    releaseOldSectors(s);
    return true;
}

void seedSide(Search& s, int d, SystemId end, const StarPlace& target) {
    uint32_t key = sectorKey(systemSectorX(end), systemSectorY(end));
    makeSectors(s, std::vector<uint32_t>{key});
    SectorState* n = sectorAt(s, key);
    StarState& star = n->stars[systemStarIndex(end)];
    star.mark[d] = Mark{0, 0, end};
    n->open[d]--;
    n->newest[d] = 0;
    n->frontBegin[d] = 0;
    n->frontEnd[d] = 1;
    Side& side = s.sides[d];
    side.target = target;
    side.layer = 0;
    side.front.assign(1, FrontStar{star.place, 0, end});
    side.frontSectors.assign(1, n);
    side.exhausted = false;
}

enum SearchEnd { Met, Unconnected, Stopped, TooLarge };

struct Plan {
    JumpRule rule;
    SectorBox area;
    size_t limit;
    TaskControl* control;
    SystemId nearest; // for Unconnected
    int32_t nearestDistance;
};

SearchEnd runSearch(Search& s, SystemId from, const StarPlace& fromPlace, SystemId to,
                    const StarPlace& toPlace) {
    s.destination = toPlace;
    s.nearest = from;
    s.nearestDistance =
        tradeDistance(fromPlace.x, fromPlace.y, fromPlace.z, toPlace.x, toPlace.y, toPlace.z);
    s.met = false;
    seedSide(s, Forward, from, toPlace);
    seedSide(s, Backward, to, fromPlace);
    for (;;) {
        if (stopRequested(s.control)) return Stopped;
        if (s.sides[Forward].exhausted) return Unconnected;
        // The side with the smaller front goes on; once the destination's side has run out,
        // the start's side goes on alone to find every star it can reach.
        int d = s.sides[Backward].exhausted ||
                        s.sides[Forward].front.size() <= s.sides[Backward].front.size()
                    ? Forward
                    : Backward;
        if (!expand(s, d)) return TooLarge;
        if (stopRequested(s.control)) return Stopped;
        if (s.met) return Met;
        if (s.reportProgress && s.control) {
            int32_t done = s.sides[Forward].layer + s.sides[Backward].layer;
            if (done >= s.control->total) s.control->total = done + 1;
            s.control->done = done;
        }
    }
}

void startSearch(Search& s, const Plan& plan, int32_t bound, bool keepAll, bool top) {
    s.rule = plan.rule;
    s.area = plan.area;
    s.bound = bound;
    s.keepAll = keepAll;
    s.reportProgress = top;
    s.limit = plan.limit;
    s.bytes = 0;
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
    StarPlace fromPlace, toPlace;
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
    for (bool keepAll : {true, false}) {
        Search s;
        startSearch(s, plan, bound, keepAll, top);
        SearchEnd end = runSearch(s, from, fromPlace, to, toPlace);
        if (end == TooLarge) continue;
        if (end == Unconnected) {
            plan.nearest = s.nearest;
            plan.nearestDistance = s.nearestDistance;
        }
        if (end != Met) return end;
        if (keepAll) {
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
        break;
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
int32_t greedyJumps(const Plan& plan, const StarPlace& from, const StarPlace& to) {
    const JumpRule& rule = plan.rule;
    const SectorBox& area = plan.area;
    StarPlace here = from;
    for (int32_t jumps = 0;; jumps++) {
        if (jump(rule, here, to) >= 0) return jumps + 1;
        if (stopRequested(plan.control) || jumps == NoBound - 1) return NoBound;
        uint64_t nearest = squareBetween(here, to);
        SystemId nearestId = 0;
        bool found = false; // a star nearer than here
        StarPlace next = here;
        int32_t hx = sectorOf(here.x), hy = sectorOf(here.y), r = rule.sectors;
        for (int32_t y = std::max(hy - r, area.y0); y <= std::min(hy + r, area.y1); y++)
            for (int32_t x = std::max(hx - r, area.x0); x <= std::min(hx + r, area.x1); x++) {
                SectorHandle h = cachedSector(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
                for (int32_t k = 0; k < h->count; k++) {
                    const StarRecord& rec = h->byDepth[k];
                    StarPlace p = placeOf(static_cast<uint32_t>(x), static_cast<uint32_t>(y), rec);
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

bool starPlace(SystemId id, StarPlace* out) {
    uint32_t x = systemSectorX(id), y = systemSectorY(id), index = systemStarIndex(id);
    SectorHandle h = cachedSector(x, y);
    for (int32_t k = 0; k < h->count; k++)
        if (h->byDepth[k].index == index) {
            *out = placeOf(x, y, h->byDepth[k]);
            return true;
        }
    return false;
}

int32_t jumpLength(const StarPlace& a, const StarPlace& b, int32_t range) {
    return jump(jumpRule(range), a, b);
}

RouteCheck checkRoute(SystemId from, SystemId to, int32_t range) {
    StarPlace place;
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
    out->check = checkRoute(from, to, range);
    out->outcome = RouteRefused;
    if (out->check != RouteOk) return;
    Plan plan;
    plan.rule = jumpRule(range);
    plan.area = galaxyPart(routeArea(from, to));
    plan.limit = options.memoryLimit;
    plan.control = control;
    StarPlace fromPlace, toPlace;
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
    StarPlace previous = fromPlace;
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
