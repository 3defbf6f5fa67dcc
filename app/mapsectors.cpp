// The sectors the star map keeps from one frame to the next: the cache's entries of the near
// view's box, and the far view's packed lists of the stars that show. A frame that moves the
// view by a sector reuses all but a row or a column of them.
#include "app/starmap.h"
#include "app/starmap_internal.h"
#include "galaxy/workpool.h"

#include <algorithm>
#include <vector>

int64_t outerSectorRank(int32_t i, int32_t j, int32_t nx, int32_t ny) {
    // Each column gives 2 ny + 1 places: i >= 0 first (j from ny down to 1, then from -ny up to
    // 0), then -i (j from ny down to 0, then from -ny up to -1). The centre takes the very last.
    int64_t column = 2 * static_cast<int64_t>(ny) + 1;
    int64_t group = static_cast<int64_t>(nx) - (i < 0 ? -static_cast<int64_t>(i) : i);
    int64_t place = i >= 0 ? (j >= 1 ? ny - j : 2 * ny + j) : (j >= 0 ? ny - j : 2 * ny + 1 + j);
    return (2 * group + (i < 0 ? 1 : 0)) * column + place;
}

namespace {

// Where a sector of one box lies in another, or -1.
int32_t cellIn(const SectorBox& box, int32_t x, int32_t y) {
    int32_t c = x - box.x0, r = y - box.y0;
    if (c < 0 || c >= box.columns || r < 0 || r >= box.rows) return -1;
    return r * box.columns + c;
}

int32_t cellCount(const SectorBox& box) {
    return box.columns * box.rows;
}

bool sameBox(const SectorBox& a, const SectorBox& b) {
    return a.x0 == b.x0 && a.y0 == b.y0 && a.columns == b.columns && a.rows == b.rows;
}

// ---- Near view --------------------------------------------------------------------------------

struct NearSectors {
    SectorBox box = {0, 0, 0, 0};
    uint8_t variant = 0;
    std::vector<SectorHandle> handles; // row-major over the box
    std::vector<FactsHandle> facts;    // the same, or empty when not asked for
};
NearSectors nearView;

// Fewer missing sectors than this are fetched one by one: a pool batch would cost more.
constexpr size_t ManyMissing = 16;

// The entries of a new box: those the last box (`last`, when kept) holds are moved over, the
// others fetched, after `prepareBox` has made the box around them on all cores when many are
// missing.
template <typename Handle, typename PrepareBox, typename Fetch>
std::vector<Handle> carryOver(const SectorBox& box, std::vector<Handle>* last,
                              PrepareBox prepareBox, Fetch fetch) {
    std::vector<Handle> handles(static_cast<size_t>(cellCount(box)));
    std::vector<int32_t> missing;
    int32_t mx0 = box.x0 + box.columns, my0 = box.y0 + box.rows, mx1 = box.x0 - 1, my1 = box.y0 - 1;
    for (int32_t r = 0, cell = 0; r < box.rows; r++)
        for (int32_t c = 0; c < box.columns; c++, cell++) {
            int32_t x = box.x0 + c, y = box.y0 + r;
            int32_t before = last ? cellIn(nearView.box, x, y) : -1;
            if (before >= 0) {
                handles[static_cast<size_t>(cell)] =
                    std::move((*last)[static_cast<size_t>(before)]);
                continue;
            }
            missing.push_back(cell);
            mx0 = std::min(mx0, x), my0 = std::min(my0, y);
            mx1 = std::max(mx1, x), my1 = std::max(my1, y);
        }
    if (missing.size() >= ManyMissing) prepareBox(mx0, my0, mx1, my1);
    for (int32_t cell : missing) {
        int32_t x = box.x0 + cell % box.columns, y = box.y0 + cell / box.columns;
        handles[static_cast<size_t>(cell)] =
            fetch(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
    }
    return handles;
}

} // namespace

void prepareNearSectors(const SectorBox& box, bool withFacts) {
    bool keep = sectorCacheEnabled() && nearView.variant == galaxyVariant;
    bool factsKept = keep && !nearView.facts.empty();
    if (!withFacts) std::vector<FactsHandle>().swap(nearView.facts);
    if (keep && sameBox(box, nearView.box) && (!withFacts || factsKept)) return;
    std::vector<SectorHandle> handles =
        carryOver(box, keep ? &nearView.handles : nullptr, prepareSectors, cachedSector);
    if (withFacts)
        nearView.facts = carryOver(box, factsKept ? &nearView.facts : nullptr, prepareSectorFacts,
                                   cachedSectorFacts);
    nearView.box = box;
    nearView.variant = galaxyVariant;
    nearView.handles.swap(handles);
}

const SectorStars& nearSector(int32_t column, int32_t row) {
    return *nearView.handles[static_cast<size_t>(row * nearView.box.columns + column)];
}

const SectorFacts* nearFacts(int32_t column, int32_t row) {
    if (nearView.facts.empty()) return nullptr;
    return nearView.facts[static_cast<size_t>(row * nearView.box.columns + column)].get();
}

void releaseNearSectors() {
    nearView.box = SectorBox{0, 0, 0, 0};
    std::vector<SectorHandle>().swap(nearView.handles);
    std::vector<FactsHandle>().swap(nearView.facts);
}

// ---- Far view ---------------------------------------------------------------------------------

namespace {

struct FarSectors {
    SectorBox box = {0, 0, 0, 0};
    uint8_t variant = 0;
    int32_t faintest = -1;
    bool withOverlay = false;
    StarOverlay overlay = {};
    std::vector<uint32_t> first; // per cell where its stars start; one more for the end
    std::vector<FarStar> stars;
};
FarSectors farView;

void appendShownStars(const SectorStars& s, int32_t faintest, const StarOverlay* overlay,
                      std::vector<FarStar>* out) {
    FarStar shown[64];
    out->insert(out->end(), shown, shown + farStarsOf(s, faintest, overlay, shown));
}

// True when the kept stars were packed for the same overlay (or both without one).
bool sameOverlay(const FarSectors& kept, const StarOverlay* overlay) {
    if (!overlay || !kept.withOverlay) return !overlay && !kept.withOverlay;
    const StarOverlay& a = kept.overlay;
    return a.mode == overlay->mode && a.filter == overlay->filter &&
           a.allegiance == overlay->allegiance && a.keptStar == overlay->keptStar;
}

// The missing sectors of a far box, generated in pieces on all cores: each piece packs the
// shown stars of its sectors, in order, and how many each sector has.
constexpr int32_t SectorsPerPiece = 256;

struct FarWork {
    SectorBox box;
    int32_t faintest;
    const StarOverlay* overlay;
    bool fromCache;
    const std::vector<int32_t>* missing; // cells, in order
    std::vector<std::vector<FarStar>> pieces;
    std::vector<uint8_t> counts; // per missing sector
};

void generatePiece(int32_t piece, void* context) {
    FarWork& w = *static_cast<FarWork*>(context);
    const std::vector<int32_t>& missing = *w.missing;
    size_t from = static_cast<size_t>(piece) * SectorsPerPiece;
    size_t to = std::min(missing.size(), from + SectorsPerPiece);
    // Gathered in a buffer each thread keeps, so that a worker thread only ever takes memory
    // (the piece's own list, which the drawing thread frees) and never frees any.
    static thread_local std::vector<FarStar> gathered;
    gathered.reserve(SectorsPerPiece * 64);
    gathered.clear();
    SectorStars generated;
    for (size_t m = from; m < to; m++) {
        uint32_t x = static_cast<uint32_t>(w.box.x0 + missing[m] % w.box.columns);
        uint32_t y = static_cast<uint32_t>(w.box.y0 + missing[m] / w.box.columns);
        size_t before = gathered.size();
        SectorHandle kept = w.fromCache ? peekCachedSector(x, y) : nullptr;
        if (kept) {
            appendShownStars(*kept, w.faintest, w.overlay, &gathered);
        } else if (x < 8192 && y < 8192) {
            generateSectorEntry(&generated, x, y);
            appendShownStars(generated, w.faintest, w.overlay, &gathered);
        }
        w.counts[m] = static_cast<uint8_t>(gathered.size() - before);
    }
    w.pieces[static_cast<size_t>(piece)].assign(gathered.begin(), gathered.end());
}

} // namespace

void prepareFarSectors(const SectorBox& box, int32_t faintest, const StarOverlay* overlay) {
    bool keep = sectorCacheEnabled() && farView.variant == galaxyVariant &&
                farView.faintest == faintest && sameOverlay(farView, overlay);
    if (keep && sameBox(box, farView.box)) return;
    int32_t cells = cellCount(box);
    // Nothing of the last box is of use when the variant, the faintest type or the overlay
    // changed: it goes before the new one is made, so that the two are not held at once.
    if (!keep) releaseFarSectors();
    auto kept = [&box](int32_t cell) {
        return cellIn(farView.box, box.x0 + cell % box.columns, box.y0 + cell / box.columns);
    };
    std::vector<int32_t> missing;
    for (int32_t cell = 0; cell < cells; cell++)
        if (kept(cell) < 0) missing.push_back(cell);
    FarWork work;
    work.box = box;
    work.faintest = faintest;
    work.overlay = overlay;
    // A box the cache can hold comes from it, so that zooming back and forth across the near
    // view's edge generates nothing twice; a larger one would only push everything out of it.
    // The cache is filled here; the pieces only look into it.
    work.fromCache = sectorCacheEnabled() && static_cast<size_t>(cells) <= sectorCacheRoom() / 2;
    if (work.fromCache && !missing.empty()) {
        int32_t first = missing.front(), last = missing.back();
        int32_t c0 = box.columns, c1 = -1;
        for (int32_t cell : missing)
            c0 = std::min(c0, cell % box.columns), c1 = std::max(c1, cell % box.columns);
        prepareSectors(box.x0 + c0, box.y0 + first / box.columns, box.x0 + c1,
                       box.y0 + last / box.columns);
    }
    work.missing = &missing;
    int32_t pieces = static_cast<int32_t>((missing.size() + SectorsPerPiece - 1) / SectorsPerPiece);
    work.pieces.resize(static_cast<size_t>(pieces));
    work.counts.resize(missing.size());
    parallelFor(pieces, generatePiece, &work);

    std::vector<uint32_t> first(static_cast<size_t>(cells) + 1);
    std::vector<FarStar> stars;
    size_t total = 0;
    for (const auto& p : work.pieces) total += p.size();
    for (int32_t cell = 0; cell < cells; cell++) {
        int32_t old = kept(cell);
        if (old >= 0) total += farView.first[static_cast<size_t>(old) + 1] - farView.first[old];
    }
    stars.reserve(total);
    size_t next = 0, taken = 0; // the next missing sector, and how far its piece is read
    for (int32_t cell = 0; cell < cells; cell++) {
        first[static_cast<size_t>(cell)] = static_cast<uint32_t>(stars.size());
        int32_t old = kept(cell);
        if (old >= 0) {
            stars.insert(stars.end(), farView.stars.begin() + farView.first[old],
                         farView.stars.begin() + farView.first[static_cast<size_t>(old) + 1]);
            continue;
        }
        std::vector<FarStar>& piece = work.pieces[next / SectorsPerPiece];
        if (next % SectorsPerPiece == 0) taken = 0;
        stars.insert(stars.end(), piece.begin() + static_cast<ptrdiff_t>(taken),
                     piece.begin() + static_cast<ptrdiff_t>(taken + work.counts[next]));
        taken += work.counts[next];
        next++;
        // A piece read to its end goes at once.
        if (next % SectorsPerPiece == 0 || next == missing.size())
            std::vector<FarStar>().swap(piece);
    }
    first[static_cast<size_t>(cells)] = static_cast<uint32_t>(stars.size());
    farView.box = box;
    farView.variant = galaxyVariant;
    farView.faintest = faintest;
    farView.withOverlay = overlay != nullptr;
    if (overlay) farView.overlay = *overlay;
    farView.first.swap(first);
    farView.stars.swap(stars);
}

FarStars farSector(int32_t column, int32_t row) {
    size_t cell = static_cast<size_t>(row * farView.box.columns + column);
    const FarStar* base = farView.stars.data();
    return FarStars{base + farView.first[cell], base + farView.first[cell + 1]};
}

void releaseFarSectors() {
    farView.box = SectorBox{0, 0, 0, 0};
    farView.faintest = -1;
    std::vector<uint32_t>().swap(farView.first);
    std::vector<FarStar>().swap(farView.stars);
}
