// The trade advisor's page and its rings on the star map. The search runs on a thread of its own
// (a short one is waited for, so that its page shows at once); meanwhile the page and the map
// show how far it got. The page lists the best cargo and the best round trips in columns that
// stand at measured positions, so that they line up in any font; names too wide for the page are
// shortened with "..." (the copy keeps them whole). A page of thousands of lines draws only those
// in view.
#include "app/entry.h"
#include "app/features.h"
#include "app/input.h"
#include "app/pages.h"
#include "app/starmap.h"
#include "base/viewstate.h"
#include "commander/clipboard.h"
#include "galaxy/economy.h"
#include "galaxy/sectorcache.h"
#include "galaxy/tradeadvisor.h"
#include "galaxy/tradepage.h"
#include "gfx/framebuffer.h"
#include "gfx/primitives.h"
#include "text/text.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int32_t DefaultRadius = 2000; // 20 light years, when no hyperspace range is set
constexpr int32_t RingCount = 5;
constexpr int32_t RingColour = AdvisorColour;
constexpr int32_t QuickSearchMs = 100;
constexpr int64_t QuickBoxSectors = 4096; // about 250 light years: a search worth waiting for
constexpr int32_t Columns = 7;

struct Advisor {
    TradeAdvice shown; // the last search that ended
    bool haveShown = false;
    TradeAdvice working; // the search under way, written by its thread until it ends
    BackgroundTask task;
    bool searching = false;
    SystemId searchFrom = 0;
    int32_t searchRadius = 0;
    uint8_t searchVariant = 1;
    int32_t pageFrom = NoSystem; // the page's star; NoSystem when there was none to start from
    bool ringsHidden = false;
    int32_t chosenRadius = -1, rangeWhenChosen = -1; // from R on the page
    uint64_t generation = 0;                         // counts ended searches
    int32_t percent = 0;                             // the progress shown, as the last tick read it
};

Advisor& advisor() {
    static Advisor a;
    return a;
}

// ---- The search ---------------------------------------------------------------------------------

void runSearch(TaskControl* control, void* context) {
    Advisor& a = *static_cast<Advisor*>(context);
    adviseTrades(a.searchFrom, a.searchRadius, control, &a.working);
}

void finishSearch() {
    Advisor& a = advisor();
    a.shown = std::move(a.working);
    a.working = TradeAdvice{};
    a.haveShown = true;
    a.searching = false;
    a.generation++;
}

bool searchEnded() {
    Advisor& a = advisor();
    if (!a.searching || backgroundTaskRunning(&a.task)) return false;
    finishSearch();
    return true;
}

bool alreadyShown(SystemId from, int32_t radius) {
    const Advisor& a = advisor();
    const TradeAdvice& s = a.shown;
    return !a.searching && a.haveShown && s.from == from && s.radius == radius &&
           s.variant == galaxyVariant && s.status == AdviceReady;
}

void startSearch(SystemId from, int32_t radius) {
    Advisor& a = advisor();
    if (alreadyShown(from, radius)) return;
    if (a.searching && a.searchFrom == from && a.searchRadius == radius &&
        a.searchVariant == galaxyVariant)
        return; // that search is under way
    // The search under way reads the parameters until its thread has stopped.
    stopBackgroundTask(&a.task);
    a.searchFrom = from;
    a.searchRadius = radius;
    a.searchVariant = galaxyVariant;
    startBackgroundTask(&a.task, runSearch, &a);
    a.searching = true;
    a.percent = 0;
    // A short search is waited for, so that its page comes without a frame of progress.
    int64_t side = 2 * static_cast<int64_t>(adviceBoxReach(radius)) + 1;
    if (side * side > QuickBoxSectors) return;
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(QuickSearchMs);
    while (!searchEnded() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// The progress as the last tick read it: a frame shows what its state says, not how far the
// search's thread got while it was drawn.
int32_t progressPercent() {
    return advisor().percent;
}

void readProgress() {
    const TaskControl& c = advisor().task.control;
    int32_t total = c.total.load(std::memory_order_relaxed);
    int32_t done = c.done.load(std::memory_order_relaxed);
    advisor().percent = total > 0 ? static_cast<int32_t>(int64_t(done) * 100 / total) : 0;
}

// The radius chosen with R on the page holds until the hyperspace range changes; otherwise the
// range, or 20 light years when none is set (a range of 0 reaches no star).
int32_t advisorRadius() {
    const Advisor& a = advisor();
    if (a.chosenRadius > 0 && a.rangeWhenChosen == View.hyperspaceRange) return a.chosenRadius;
    return View.hyperspaceRange > 0 ? View.hyperspaceRange : DefaultRadius;
}

void openAdvisor(int32_t from) {
    Advisor& a = advisor();
    a.pageFrom = from;
    a.ringsHidden = false;
    View.screen = TradeAdvisor;
    View.pageScrollY = 0;
    if (from != NoSystem) startSearch(static_cast<SystemId>(from), advisorRadius());
}

// ---- Words and numbers --------------------------------------------------------------------------

std::string nameOf(SystemId id) {
    char name[20];
    starNameById(id, name);
    return name;
}

std::string lightYears(int32_t hundredths) {
    char text[32];
    formatDecimal(text, sizeof text, hundredths, 100, 2);
    return text;
}

std::string credits(int32_t tenths, const char* sign) {
    char text[32];
    formatDecimal(text, sizeof text, tenths, 10, 1);
    return std::string(sign) + "\xA2" + text;
}

std::string radiusLine(int32_t radius) {
    return "Within " + lightYears(radius) + " light years";
}

std::string percentText() {
    return std::to_string(progressPercent()) + "%";
}

// A trade centre read from a save game may name no star of its sector.
bool isStar(SystemId id) {
    SectorHandle sector = cachedSector(systemSectorX(id), systemSectorY(id));
    return systemStarIndex(id) < sector->count;
}

// ---- The page's lines ---------------------------------------------------------------------------

enum LineKind { Title, Note, Heading, CargoHead, CargoLine, RoundHead, RoundLine, Blank };
struct Line {
    LineKind kind;
    std::string text; // Title, Note, Heading
    int32_t index;    // CargoLine, RoundLine
};

// The cells of a table line; `to` is the destination, whose cell is a link.
struct Cells {
    std::string cell[Columns];
    SystemId to;
    int32_t link; // the column of the destination, -1 for none
};

const char* const CargoHeads[Columns] = {"Commodity",  "Destination", "Distance",  "Buy here",
                                         "Sell there", "Profit/t",    "Stock here"};
const char* const RoundHeads[Columns] = {"Destination", "Distance", "Cargo out", "Profit/t",
                                         "Cargo back",  "Profit/t", "Total/t"};
// Names stand at the left of their column, numbers at the right.
const bool CargoRight[Columns] = {false, false, true, true, true, true, true};
const bool RoundRight[Columns] = {false, true, false, true, false, true, true};

bool isCargo(LineKind k) {
    return k == CargoHead || k == CargoLine;
}
bool isTable(LineKind k) {
    return isCargo(k) || k == RoundHead || k == RoundLine;
}

Cells cellsOf(const Line& line) {
    const TradeAdvice& s = advisor().shown;
    Cells c;
    c.to = 0;
    c.link = -1;
    if (line.kind == CargoHead || line.kind == RoundHead) {
        for (int32_t k = 0; k < Columns; k++)
            c.cell[k] = (line.kind == CargoHead ? CargoHeads : RoundHeads)[k];
    } else if (line.kind == CargoLine) {
        const CargoTrade& t = s.cargo[static_cast<size_t>(line.index)];
        c = Cells{{Commodities[t.commodity].name, nameOf(t.to), lightYears(t.distance) + " ly",
                   credits(t.buy, ""), credits(t.sell, ""), credits(t.profit, "+"),
                   std::to_string(t.stock) + "t"},
                  t.to,
                  1};
    } else if (line.kind == RoundLine) {
        const RoundTrip& r = s.roundTrips[static_cast<size_t>(line.index)];
        c = Cells{{nameOf(r.to), lightYears(r.distance) + " ly", Commodities[r.outCommodity].name,
                   credits(r.outProfit, "+"), Commodities[r.backCommodity].name,
                   credits(r.backProfit, "+"), credits(r.total, "+")},
                  r.to,
                  0};
    }
    return c;
}

void addList(std::vector<Line>& lines, LineKind head, LineKind kind, size_t count,
             const char* heading, const char* none) {
    lines.push_back(Line{Heading, heading, 0});
    if (count == 0) {
        lines.push_back(Line{Note, none, 0});
        return;
    }
    lines.push_back(Line{head, "", 0});
    for (size_t i = 0; i < count; i++) lines.push_back(Line{kind, "", static_cast<int32_t>(i)});
}

const char* const NoStarNote = "The trade centre names no star: there is nothing to advise.";

std::vector<Line> pageLines() {
    const Advisor& a = advisor();
    std::vector<Line> lines;
    if (a.pageFrom == NoSystem) {
        lines.push_back(Line{Title, "Trade advisor", 0});
        lines.push_back(Line{Note, "No trade centre is set.", 0});
        lines.push_back(
            Line{Note, "Ctrl+C on the star map makes the centred star the trade centre.", 0});
        return lines;
    }
    SystemId from = static_cast<SystemId>(a.pageFrom);
    if (!isStar(from)) {
        lines.push_back(Line{Title, "Trade advisor", 0});
        lines.push_back(Line{Note, NoStarNote, 0});
        return lines;
    }
    lines.push_back(Line{Title, "Trade advisor: " + nameOf(from), 0});
    if (a.searching) {
        lines.push_back(Line{Note, radiusLine(a.searchRadius), 0});
        lines.push_back(Line{Note, "Searching... " + percentText(), 0});
        return lines;
    }
    const TradeAdvice& s = a.shown;
    lines.reserve(lines.size() + s.cargo.size() + s.roundTrips.size() + 8);
    lines.push_back(Line{Note, radiusLine(s.radius) + " (R changes the radius)", 0});
    lines.push_back(Line{Blank, "", 0});
    switch (s.status) {
    case AdviceNoStarport:
        lines.push_back(Line{Note, nameOf(from) + " has no starport: nothing is traded there.", 0});
        return lines;
    case AdviceTooWide:
    case AdviceBadRadius:
        lines.push_back(
            Line{Note, "That radius cannot be searched: enter a smaller one with R.", 0});
        return lines;
    case AdviceStopped:
        lines.push_back(Line{Note, "The search was stopped. R and Enter start it again.", 0});
        return lines;
    case AdviceNoStar: lines.push_back(Line{Note, NoStarNote, 0}); return lines;
    default: break;
    }
    addList(lines, CargoHead, CargoLine, s.cargo.size(), "Best cargo",
            "No profitable cargo within reach.");
    lines.push_back(Line{Blank, "", 0});
    addList(lines, RoundHead, RoundLine, s.roundTrips.size(), "Best round trips",
            "No round trip within reach.");
    return lines;
}

// ---- Columns ------------------------------------------------------------------------------------

struct Table {
    int32_t left[Columns], width[Columns];
    int32_t values[Columns]; // the widest cell of each column below its head
    int32_t gap;
};
struct Layout {
    uint64_t generation;
    int32_t fontSize, frameWidth;
    bool plain;
    bool valid;
    Table cargo, round;
};

constexpr int32_t PageLeft = 28;
constexpr const char* Ellipsis = "...";

// The right edge of the page's text, as the other pages wrap theirs.
int32_t pageRight() {
    return Frame.width - 28;
}

// About a character's width: the bitmap font that stands in for PlainFont is twice as wide.
int32_t columnGap() {
    int32_t gap = PlainFont.fileName[0] ? (PlainFont.size >> 6) : 10;
    return gap < 8 ? 8 : gap;
}

// Each column as wide as its widest cell: the head and every line of the list.
void measureColumns(Table& t, LineKind head, LineKind kind, size_t count) {
    for (size_t i = 0; i < count; i++) {
        Cells c = cellsOf(Line{kind, "", static_cast<int32_t>(i)});
        for (int32_t k = 0; k < Columns; k++)
            t.values[k] = std::max(t.values[k], measurePlainText(c.cell[k].c_str()));
    }
    Cells c = cellsOf(Line{head, "", 0});
    for (int32_t k = 0; k < Columns; k++)
        t.width[k] = std::max(t.values[k], measurePlainText(c.cell[k].c_str()));
    t.gap = columnGap();
}

// Takes up to `excess` pixels from the name columns (or the number columns), the widest first,
// none below its least width; returns what is still to be taken.
int32_t narrowColumns(Table& t, const bool* right, bool numbers, const int32_t* least,
                      int32_t excess) {
    for (; excess > 0; excess--) {
        int32_t widest = -1;
        for (int32_t k = 0; k < Columns; k++)
            if (right[k] == numbers && t.width[k] > least[k] &&
                (widest < 0 || t.width[k] > t.width[widest]))
                widest = k;
        if (widest < 0) break;
        t.width[widest]--;
    }
    return excess;
}

// A table that would pass the page's right edge gives up width, in this order: the widest names
// down to a few letters and "...", the gaps down to a third, the names down to two letters, the
// heads of the numbers down to the numbers. The numbers themselves stay whole: in a window too
// narrow for them the table still runs past the edge.
void fitColumns(Table& t, const bool* right) {
    int32_t end = PageLeft + (Columns - 1) * t.gap;
    for (int32_t k = 0; k < Columns; k++) end += t.width[k];
    int32_t excess = end - pageRight();
    if (excess <= 0) return;
    int32_t least[Columns];
    std::fill(least, least + Columns, measurePlainText("Abcdef") + measurePlainText(Ellipsis));
    excess = narrowColumns(t, right, false, least, excess);
    for (int32_t fewest = std::max(4, t.gap / 3); excess > 0 && t.gap > fewest; t.gap--)
        excess -= Columns - 1;
    std::fill(least, least + Columns, measurePlainText("Ab") + measurePlainText(Ellipsis));
    excess = narrowColumns(t, right, false, least, excess);
    narrowColumns(t, right, true, t.values, excess);
}

void placeColumns(Table& t) {
    int32_t x = PageLeft;
    for (int32_t k = 0; k < Columns; k++) {
        t.left[k] = x;
        x += t.width[k] + t.gap;
    }
}

// The columns of the last search's lists, measured once per search, font and frame width. They
// are measured from the lists, not from the lines of a frame: a frame without them (a search under
// way, no trade centre) leaves no widths behind for the lists when they show again.
const Layout& layout() {
    static Layout cached{};
    const Advisor& a = advisor();
    bool plain = PlainFont.fileName[0] != 0;
    if (cached.valid && cached.generation == a.generation && cached.fontSize == PlainFont.size &&
        cached.plain == plain && cached.frameWidth == Frame.width)
        return cached;
    cached = Layout{a.generation, PlainFont.size, Frame.width, plain, true, {}, {}};
    measureColumns(cached.cargo, CargoHead, CargoLine, a.shown.cargo.size());
    measureColumns(cached.round, RoundHead, RoundLine, a.shown.roundTrips.size());
    fitColumns(cached.cargo, CargoRight);
    fitColumns(cached.round, RoundRight);
    placeColumns(cached.cargo);
    placeColumns(cached.round);
    return cached;
}

// ---- Drawing ------------------------------------------------------------------------------------

constexpr int32_t BandTop = 9;
int32_t bandBottom() {
    return Frame.height - 53;
}
int32_t lineHeight() {
    return PlainFont.size >> 6;
}
// The bitmap font that stands in for a missing PlainFont is 18 pixels high.
int32_t lineStep() {
    return PlainFont.fileName[0] ? lineHeight() + 2 : 20;
}

void drawCell(int32_t x, int32_t baseline, const std::string& text, int32_t level) {
    drawPlainTextBox(x, baseline - lineHeight(), BandTop, x + 4096, bandBottom() - BandTop, 0,
                     text.c_str(), level);
}

int32_t levelOf(LineKind kind) {
    switch (kind) {
    case Title: return 31;
    case Heading:
    case CargoHead:
    case RoundHead: return 27;
    default: return 24;
    }
}

void drawLine(const Line& line, const Layout& l, int32_t baseline) {
    if (line.kind == Blank) return;
    if (line.kind == Title || line.kind == Note || line.kind == Heading) {
        drawCell(PageLeft, baseline, line.text, levelOf(line.kind));
        return;
    }
    const Table& t = isCargo(line.kind) ? l.cargo : l.round;
    const bool* right = isCargo(line.kind) ? CargoRight : RoundRight;
    Cells c = cellsOf(line);
    for (int32_t k = 0; k < Columns; k++) {
        std::string text =
            fitText(c.cell[k], t.width[k], measurePlainText); // the numbers always fit
        int32_t w = measurePlainText(text.c_str());
        int32_t x = right[k] ? t.left[k] + t.width[k] - w : t.left[k];
        drawCell(x, baseline, text, levelOf(line.kind));
        if (k == c.link) {
            int32_t top = std::max(baseline - lineStep() + 2, BandTop);
            int32_t bottom = std::min(baseline + 3, bandBottom());
            if (bottom > top) addHotspot(x, top, w, bottom - top, static_cast<int32_t>(c.to));
        }
    }
}

// A line of the status strip at the bottom, as the star map's entry shows it.
void drawStatusStrip(const std::string& text) {
    fillRect(0, Frame.height - 20, Frame.width, 20, 0);
    drawText(2, Frame.height - 5, text.c_str(), 0, 0);
}

void drawRing(SystemId id) {
    uint32_t sx = systemSectorX(id), sy = systemSectorY(id), index = systemStarIndex(id);
    SectorHandle sector = cachedSector(sx, sy);
    if (index >= sector->mapCount) return; // the map does not draw it
    const StarRecord* star = nullptr;
    for (int32_t k = 0; k < sector->count; k++)
        if (sector->byDepth[k].index == index) star = &sector->byDepth[k];
    if (!star) return;
    int32_t x = 256 * (static_cast<int32_t>(sx) - View.sectorX) + View.offsetX + 2 * star->x;
    int32_t y = 256 * (static_cast<int32_t>(sy) - View.sectorY) + View.offsetY + 2 * star->y;
    int32_t depth = star->z + View.mapDistance;
    int32_t px, py;
    if (!projectPoint(x, y, depth, &px, &py)) return;
    int32_t type = star->type & 31;
    int32_t r = (4 * StarSize[type < 14 ? type : 0]) / depth + 9;
    if (px + r < 0 || px - r >= Frame.width || py + r < 0 || py - r >= Frame.height) return;
    drawCircle(px, py, r, RingColour);
    drawCircle(px, py, r + 1, RingColour);
}

// The page as plain text: the same lines, the columns padded with spaces.
std::string pageText() {
    std::vector<Line> lines = pageLines();
    size_t cargoWidth[Columns] = {}, roundWidth[Columns] = {};
    for (const Line& line : lines) {
        if (!isTable(line.kind)) continue;
        size_t* width = isCargo(line.kind) ? cargoWidth : roundWidth;
        Cells c = cellsOf(line);
        for (int32_t k = 0; k < Columns; k++) width[k] = std::max(width[k], c.cell[k].size());
    }
    std::string out;
    for (const Line& line : lines) {
        if (line.kind == Title || line.kind == Note || line.kind == Heading) {
            out += line.text;
        } else if (line.kind != Blank) {
            const size_t* width = isCargo(line.kind) ? cargoWidth : roundWidth;
            const bool* right = isCargo(line.kind) ? CargoRight : RoundRight;
            Cells c = cellsOf(line);
            std::string row;
            for (int32_t k = 0; k < Columns; k++) {
                std::string pad(width[k] - c.cell[k].size(), ' ');
                row += (k ? "  " : "") + (right[k] ? pad + c.cell[k] : c.cell[k] + pad);
            }
            out += row.substr(0, row.find_last_not_of(' ') + 1);
        }
        out += "\r\n";
    }
    return out;
}

void startRadiusEntry() {
    startEntry(EntryAdvisorRadius);
    int32_t r = advisor().searching ? advisor().searchRadius : advisorRadius();
    std::snprintf(Entry.text, sizeof Entry.text, "%d.%02d", r / 100, r % 100);
    Entry.length = static_cast<int32_t>(std::strlen(Entry.text));
}

} // namespace

void advisorKey() {
    Advisor& a = advisor();
    if (platformKeyHeld(KeyShift)) {
        a.ringsHidden = !a.ringsHidden;
        return;
    }
    if (View.screen == StarMap)
        openAdvisor(View.tradeCentre);
    else if (View.screen == TradeInfo && tradePageStar != NoSystem)
        openAdvisor(tradePageStar);
}

bool advisorPageKey(int32_t key) {
    switch (key) {
    case 'B':
        if (platformKeyHeld(KeyShift))
            advisorKey();
        else
            backToMap();
        return true;
    case 'R': startRadiusEntry(); return true;
    case 'C':
        if (!platformKeyHeld(KeyControl)) return false;
        copyTextToClipboard(pageText().c_str());
        return true;
    default: return false;
    }
}

void advisorRadiusEntered(int32_t radius) {
    Advisor& a = advisor();
    a.chosenRadius = radius > 0 ? radius : -1;
    a.rangeWhenChosen = View.hyperspaceRange;
    if (View.screen == TradeAdvisor && a.pageFrom != NoSystem)
        startSearch(static_cast<SystemId>(a.pageFrom), advisorRadius());
}

bool advisorTick() {
    Advisor& a = advisor();
    if (a.searching) {
        if (!searchEnded()) readProgress();
        return true; // the progress moves on, or the lists arrived
    }
    // Toggling the variant changes every price: search again for the page or the rings.
    if (!a.haveShown || a.shown.variant == galaxyVariant) return false;
    if (View.screen == TradeAdvisor && a.pageFrom != NoSystem)
        startSearch(static_cast<SystemId>(a.pageFrom), a.shown.radius);
    else if (View.screen != TradeAdvisor && !a.ringsHidden && a.shown.status == AdviceReady)
        startSearch(a.shown.from, a.shown.radius);
    else
        return false;
    return true;
}

bool advisorSearching() {
    return advisor().searching;
}

bool stopAdvisorSearch() {
    Advisor& a = advisor();
    if (!a.searching) return false;
    stopBackgroundTask(&a.task);
    finishSearch();
    return true;
}

void resetAdvisor() {
    Advisor& a = advisor();
    stopBackgroundTask(&a.task);
    uint64_t generation = a.generation;
    a.shown = a.working = TradeAdvice{};
    a.haveShown = a.searching = a.ringsHidden = false;
    a.pageFrom = NoSystem;
    a.chosenRadius = a.rangeWhenChosen = -1;
    a.generation = generation + 1;
}

bool advisorRingsShown() {
    const Advisor& a = advisor();
    return !a.ringsHidden && a.haveShown && a.shown.status == AdviceReady &&
           a.shown.variant == galaxyVariant && !a.shown.cargo.empty();
}

void drawAdvisorOnMap() {
    Advisor& a = advisor();
    if (!advisorRingsShown()) return;
    for (SystemId id : topDestinations(a.shown, RingCount)) drawRing(id);
}

int32_t drawAdvisorStatus(int32_t bottom) {
    const Advisor& a = advisor();
    if (!a.searching) return bottom;
    if (bottom - 16 <= (PlainFont.size >> 6)) return bottom; // no room above the status line
    std::string text = "Trade advisor for " + nameOf(a.searchFrom) + ": searching, " +
                       percentText() + ". Escape stops.";
    return drawInformationBox(text.c_str(), bottom);
}

void drawAdvisorPage() {
    std::vector<Line> lines = pageLines();
    const Layout& l = layout();
    // Only the lines in view are drawn: the lists may run to thousands of lines.
    int64_t step = std::max(lineStep(), 1), scroll = View.pageScrollY;
    int64_t first = std::max<int64_t>(0, (step - 1 - scroll) / step);
    int64_t baseline = BandTop + lineHeight() + scroll + first * step;
    for (size_t i = static_cast<size_t>(first); i < lines.size() && baseline <= bandBottom();
         i++, baseline += step)
        drawLine(lines[i], l, static_cast<int32_t>(baseline));
    Advisor& a = advisor();
    if (Entry.active && Entry.kind == EntryAdvisorRadius) {
        std::string prompt = "Enter trade advisor radius: " + std::string(Entry.text);
        if (platformMilliseconds() & 0x80) prompt += "_";
        drawStatusStrip(prompt);
    } else if (a.searching) {
        drawStatusStrip("Searching... " + percentText() + " - Escape stops");
    }
}
