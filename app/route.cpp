// The jump route: J on the star map plots the fewest-jump route from the trade centre to the
// centred star within the hyperspace range. The search runs on a thread of its own while the
// window keeps painting; the tick follows it and the status line shows how far it got. The
// route is drawn over the map, its jump count and length show above the star's box, and W (or
// a click on that line) lists its hops on the route page.
#include "galaxy/route.h"
#include "app/features.h"
#include "app/input.h"
#include "app/pages.h"
#include "app/starmap.h"
#include "base/pagetext.h"
#include "base/viewstate.h"
#include "commander/clipboard.h"
#include "galaxy/bodies.h"
#include "galaxy/economy.h"
#include "galaxy/sectorcache.h"
#include "galaxy/tradepage.h"
#include "gfx/framebuffer.h"
#include "gfx/primitives.h"
#include "text/text.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// What the route page says about each star of the route.
struct HopDetails {
    RouteHop hop;
    char name[20];
    uint8_t type; // the star record's byte 4
    const char* allegiance;
    bool starport;
};

// The search's own thread reads the request and writes the answer; the window's thread reads
// the answer only once the thread has finished.
struct RouteJob {
    SystemId from, to;
    int32_t range;
    RouteResult result;
    std::vector<HopDetails> hops;
};

enum RouteState { RouteIdle, RouteSearching, RouteDrawn, RouteNotice };

struct ShownRoute {
    RouteState state;
    // What the route was planned for: once the trade centre, the range or the galaxy's edition
    // changes, it no longer stands.
    SystemId from, to;
    int32_t range;
    uint8_t variant;
    std::vector<HopDetails> hops;
    char notice[200];
    int32_t percent; // the progress the status line shows
    bool statusShown;
    int32_t statusTop, statusBottom; // where the status line was drawn in the last frame
};

struct RouteModule {
    ShownRoute shown;
    RouteJob job;
    BackgroundTask task; // last: stopped before the job it works on goes away
};

RouteModule& module() {
    static RouteModule m;
    return m;
}

bool hasStarport(SystemId id) {
    thread_local SystemBodies bodies;
    int32_t n = generateSystem(bodies, id);
    for (int32_t i = 0; i < n; i++)
        if (bodies[i].bodyClass >= BodyTradingPost && bodies[i].bodyClass <= BodyCity) return true;
    return false;
}

HopDetails describeHop(const RouteHop& hop) {
    HopDetails d;
    d.hop = hop;
    starNameById(hop.id, d.name);
    SectorHandle sector = cachedSector(systemSectorX(hop.id), systemSectorY(hop.id));
    d.type = 0;
    for (int32_t k = 0; k < sector->count; k++)
        if (sector->byDepth[k].index == systemStarIndex(hop.id)) d.type = sector->byDepth[k].type;
    d.allegiance = allegianceName(economyRow(hop.id).government);
    d.starport = hasStarport(hop.id);
    return d;
}

void runSearch(TaskControl* control, void* context) {
    RouteJob& job = *static_cast<RouteJob*>(context);
    job.hops.clear();
    planRoute(job.from, job.to, job.range, control, &job.result);
    if (job.result.outcome != RouteFound) return;
    for (const RouteHop& hop : job.result.hops) {
        if (stopRequested(control)) return;
        job.hops.push_back(describeHop(hop));
    }
}

void appendLightYears(PageText& text, int32_t hundredths) {
    appendFormat(text, "%d.%02d light years", hundredths / 100, hundredths % 100);
}

std::string lightYears(int32_t hundredths) {
    char text[32];
    std::snprintf(text, sizeof text, "%d.%02d", hundredths / 100, hundredths % 100);
    return text;
}

std::string nameOf(SystemId id) {
    char name[20];
    starNameById(id, name);
    return name;
}

void clearRoute() {
    RouteModule& m = module();
    stopBackgroundTask(&m.task);
    m.shown.state = RouteIdle;
    m.shown.hops.clear();
}

void showNotice(const char* text) {
    RouteModule& m = module();
    clearRoute();
    m.shown.state = RouteNotice;
    std::snprintf(m.shown.notice, sizeof m.shown.notice, "%s", text);
}

void rememberPremises(SystemId to) {
    ShownRoute& s = module().shown;
    s.from = static_cast<SystemId>(View.tradeCentre);
    s.to = to;
    s.range = View.hyperspaceRange;
    s.variant = galaxyVariant;
}

// A route, or what was said about one, stands while the trade centre, the range and the edition
// it was made for do.
bool premisesHold() {
    const ShownRoute& s = module().shown;
    return static_cast<int32_t>(s.from) == View.tradeCentre && s.range == View.hyperspaceRange &&
           s.variant == galaxyVariant;
}

void startSearch() {
    RouteModule& m = module();
    clearRoute();
    SystemId to = static_cast<SystemId>(View.centredStar);
    if (View.tradeCentre == NoSystem) {
        showNotice("Route: there is no trade centre. Ctrl+C makes the centred star your trade "
                   "centre.");
    } else if (View.hyperspaceRange <= 0) {
        showNotice("Route: set your hyperspace range first (R).");
    } else if (View.centredStar == NoSystem) {
        showNotice("Route: centre the star to go to first.");
    } else if (View.centredStar == View.tradeCentre) {
        showNotice("Route: the centred star is your trade centre. Centre the star to go to.");
    } else {
        SystemId from = static_cast<SystemId>(View.tradeCentre);
        RouteCheck check = checkRoute(from, to, View.hyperspaceRange);
        if (check == RouteAreaTooLarge)
            showNotice("Route: too far to plan. The search area would hold more than 1,000,000 "
                       "sectors.");
        else if (check != RouteOk)
            showNotice("Route: there is no such star.");
        if (check != RouteOk) {
            rememberPremises(to);
            return;
        }
        m.job.from = from;
        m.job.to = to;
        m.job.range = View.hyperspaceRange;
        m.shown.state = RouteSearching;
        m.shown.percent = 0;
        startBackgroundTask(&m.task, runSearch, &m.job);
    }
    rememberPremises(to);
}

// Takes the finished search's answer.
void finishSearch() {
    RouteModule& m = module();
    const RouteResult& r = m.job.result;
    if (!premisesHold()) {
        clearRoute();
        return;
    }
    switch (r.outcome) {
    case RouteFound:
        m.shown.state = RouteDrawn;
        m.shown.hops = m.job.hops;
        break;
    case RouteNone: {
        static PageText text;
        clearPage(text);
        appendFormat(text,
                     "No route to %s within the search area. The nearest star you can reach "
                     "is %s, ",
                     nameOf(m.job.to).c_str(), nameOf(r.nearest).c_str());
        appendLightYears(text, r.nearestDistance);
        appendText(text, " from it.");
        showNotice(text.text);
        rememberPremises(m.job.to);
        break;
    }
    default: clearRoute(); break;
    }
}

// ---- Drawing on the map -------------------------------------------------------------------------

struct MapPoint {
    double x, y, z;
};

// Where the star stands in map space: a sector is 256 units, heights count half.
MapPoint mapPointOf(const TradePlace& p) {
    return MapPoint{2.0 * (p.x - 128.0 * View.sectorX) + View.offsetX,
                    2.0 * (p.y - 128.0 * View.sectorY) + View.offsetY,
                    static_cast<double>(p.z) + View.mapDistance};
}

// The view's sides as planes through the eye, a little beyond the frame, and the nearest depth
// the projection takes: a point inside all of them projects onto the frame's neighbourhood.
struct ViewSides {
    double halfWidth, halfHeight;
    // f >= 0 inside
    double side(int k, const MapPoint& p) const {
        switch (k) {
        case 0: return p.z - 65.0;
        case 1: return halfWidth * p.z - 256.0 * p.x;
        case 2: return halfWidth * p.z + 256.0 * p.x;
        case 3: return halfHeight * p.z - 256.0 * p.y;
        default: return halfHeight * p.z + 256.0 * p.y;
        }
    }
};

ViewSides viewSides() {
    return ViewSides{(Frame.clipRight - Frame.clipLeft) / 2.0 + 16.0,
                     (Frame.clipBottom - Frame.clipTop) / 2.0 + 16.0};
}

// Cuts the segment to the view (Liang and Barsky's way): perspective keeps lines straight, so
// the cut ends project onto the line that is seen. False when nothing of it is in view.
bool cutToView(const ViewSides& v, MapPoint* a, MapPoint* b) {
    double t0 = 0, t1 = 1;
    for (int k = 0; k < 5; k++) {
        double fa = v.side(k, *a), fb = v.side(k, *b);
        if (fa < 0 && fb < 0) return false;
        if (fa < 0) t0 = std::max(t0, fa / (fa - fb));
        if (fb < 0) t1 = std::min(t1, fa / (fa - fb));
    }
    if (t0 > t1) return false;
    MapPoint p = *a, q = *b;
    *a = MapPoint{p.x + t0 * (q.x - p.x), p.y + t0 * (q.y - p.y), p.z + t0 * (q.z - p.z)};
    *b = MapPoint{p.x + t1 * (q.x - p.x), p.y + t1 * (q.y - p.y), p.z + t1 * (q.z - p.z)};
    return true;
}

bool inView(const ViewSides& v, const MapPoint& p) {
    for (int k = 0; k < 5; k++)
        if (v.side(k, p) < 0) return false;
    return true;
}

bool project(const MapPoint& p, int32_t* sx, int32_t* sy) {
    return projectPoint(static_cast<int32_t>(p.x), static_cast<int32_t>(p.y),
                        static_cast<int32_t>(p.z), sx, sy) != 0;
}

// A ring around a hop star in the near view, a small square in the far view.
void markHop(const HopDetails& hop, const MapPoint& p) {
    int32_t sx, sy;
    if (!project(p, &sx, &sy)) return;
    if (View.mapDistance > 1800) {
        drawRect(sx - 2, sy - 2, 5, 5, RouteColour);
        return;
    }
    int32_t t = hop.type & 31, depth = static_cast<int32_t>(p.z);
    int32_t size = t < 14 ? StarSize[t] : StarSize[0];
    drawCircle(sx, sy, (4 * size) / std::max(depth, 1) + 9, RouteColour);
}

} // namespace

void drawRouteOverlay() {
    ShownRoute& s = module().shown;
    s.statusShown = false;
    if (s.state != RouteIdle && s.state != RouteSearching && !premisesHold()) clearRoute();
    if (s.state != RouteDrawn) return;
    ViewSides sides = viewSides();
    for (size_t i = 1; i < s.hops.size(); i++) {
        MapPoint a = mapPointOf(s.hops[i - 1].hop.place), b = mapPointOf(s.hops[i].hop.place);
        int32_t x0, y0, x1, y1;
        if (cutToView(sides, &a, &b) && project(a, &x0, &y0) && project(b, &x1, &y1))
            drawLine(x0, y0, x1, y1, RouteColour);
    }
    for (const HopDetails& hop : s.hops) {
        MapPoint p = mapPointOf(hop.hop.place);
        if (inView(sides, p)) markHop(hop, p);
    }
}

void routeStatusText(PageText& text) {
    const ShownRoute& s = module().shown;
    clearPage(text);
    switch (s.state) {
    case RouteSearching:
        appendFormat(text, "Route to %s: searching, %d%%. Escape stops.", nameOf(s.to).c_str(),
                     s.percent);
        break;
    case RouteDrawn:
        appendFormat(text, "Route: %d jumps, ", static_cast<int32_t>(s.hops.size()) - 1);
        appendLightYears(text, s.hops.back().hop.total);
        break;
    case RouteNotice: appendText(text, s.notice); break;
    default: break;
    }
}

void drawRouteStatus(int32_t bottom) {
    ShownRoute& s = module().shown;
    static PageText text;
    routeStatusText(text);
    if (text.length == 0) return;
    if (bottom - 16 <= (PlainFont.size >> 6)) return; // no room above the status line
    int32_t top = drawInformationBox(text.text, bottom);
    s.statusShown = s.state == RouteDrawn && top < bottom;
    s.statusTop = top;
    s.statusBottom = bottom;
}

int32_t addRouteHotspots(int32_t slot) {
    const ShownRoute& s = module().shown;
    if (View.screen != StarMap || !s.statusShown) return slot;
    setHotspotAt(slot++, 0, s.statusTop, Frame.width - 336, s.statusBottom - s.statusTop,
                 RoutePageKey);
    return slot;
}

void routeKey() {
    if (View.screen == RouteInfo) {
        backToMap();
        return;
    }
    if (View.screen != StarMap) return;
    ShownRoute& s = module().shown;
    if (s.state != RouteIdle) {
        // J again clears what J made; with another star centred it plans the route there.
        bool sameStar =
            View.centredStar == NoSystem || static_cast<SystemId>(View.centredStar) == s.to;
        clearRoute();
        if (sameStar) return;
    }
    startSearch();
}

void routePageKey() {
    if (View.screen == RouteInfo) {
        backToMap();
        return;
    }
    if (View.screen == StartMenu || !routeShown()) return;
    View.screen = RouteInfo;
    View.pageScrollY = 0;
}

bool routeShown() {
    const ShownRoute& s = module().shown;
    return s.state == RouteDrawn && premisesHold();
}

void resetRoute() {
    clearRoute();
}

bool routeActive() {
    return module().shown.state != RouteIdle;
}

bool routeEscape() {
    if (module().shown.state == RouteIdle) return false;
    clearRoute();
    return true;
}

bool routeTick() {
    RouteModule& m = module();
    if (m.shown.state != RouteSearching) return false;
    if (!backgroundTaskRunning(&m.task)) {
        finishSearch();
        return true;
    }
    int32_t total = m.task.control.total, done = m.task.control.done;
    int32_t percent = total > 0 ? std::min(99, static_cast<int32_t>(100LL * done / total)) : 0;
    if (percent == m.shown.percent) return false;
    m.shown.percent = percent;
    return true;
}

// ---- The route page -----------------------------------------------------------------------------

namespace {

constexpr int32_t Columns = 8;
const char* const ColumnHeads[Columns] = {"Hop",    "Star", "Sector",     "Jump",
                                          "So far", "Type", "Allegiance", "Starport"};

typedef std::vector<std::string> Row;

// The page's table: a heading row, then one row per star of the route.
std::vector<Row> routeTable() {
    std::vector<Row> rows;
    rows.push_back(Row(ColumnHeads, ColumnHeads + Columns));
    const std::vector<HopDetails>& hops = module().shown.hops;
    for (size_t i = 0; i < hops.size(); i++) {
        const HopDetails& h = hops[i];
        char sector[32];
        std::snprintf(sector, sizeof sector, "(%d,%d)",
                      static_cast<int32_t>(systemSectorX(h.hop.id)) - HomeSectorX,
                      static_cast<int32_t>(systemSectorY(h.hop.id)) - HomeSectorY);
        rows.push_back(Row{std::to_string(i), h.name, sector, lightYears(h.hop.jump),
                           lightYears(h.hop.total), StarTypeNames[h.type & 15], h.allegiance,
                           h.starport ? "starport" : ""});
    }
    return rows;
}

// The page's two first lines: where the route goes, and its jumps, length and range.
std::string routeHeading(const char* lineBreak) {
    const ShownRoute& s = module().shown;
    return std::string("Route from ") + s.hops.front().name + " to " + s.hops.back().name +
           lineBreak + std::to_string(s.hops.size() - 1) + " jumps, " +
           lightYears(s.hops.back().hop.total) + " light years, with a hyperspace range of " +
           lightYears(s.range) + " light years";
}

int32_t textWidth(const std::string& text) {
    return measurePlainText(text.c_str());
}

} // namespace

void drawRoutePage() {
    const ShownRoute& s = module().shown;
    int32_t w = Frame.width, h = Frame.height, scroll = View.pageScrollY;
    int32_t left = 28, right = w - 28, bandTop = 9, bandHeight = h - 62;
    if (!routeShown()) { // none, or made for another trade centre, range or edition
        drawPlainTextBox(left, bandTop, bandTop, right, bandHeight, scroll,
                         "No route is plotted. Press J on the star map.", 31);
        return;
    }
    bool plain = PlainFont.fileName[0] != 0;
    int32_t ps = PlainFont.size >> 6, step = plain ? ps + 2 : 19;
    drawPlainTextBox(left, bandTop, bandTop, right, bandHeight, scroll, routeHeading("\r").c_str(),
                     31);
    std::vector<Row> rows = routeTable();
    // The columns as wide as their widest cell, the gaps between them narrowed to fit the page.
    int32_t widest[Columns] = {}, x[Columns], sum = 0;
    for (int32_t c = 0; c < Columns; c++) {
        for (const Row& row : rows) widest[c] = std::max(widest[c], textWidth(row[c]));
        sum += widest[c];
    }
    int32_t gap = std::max(4, std::min(std::max(ps, 8), (right - left - sum) / (Columns - 1)));
    for (int32_t c = 0, at = left; c < Columns; c++) {
        x[c] = at;
        at += widest[c] + gap;
    }
    int32_t y = bandTop + 3 * step;
    for (size_t r = 0; r < rows.size(); r++) {
        int32_t level = r == 0 ? 27 : 24, lines = 1;
        for (int32_t c = 0; c < Columns; c++) {
            int32_t cellRight = c == Columns - 1 ? right : std::min(right, x[c + 1]);
            if (x[c] >= right) break;
            if (c == Columns - 1 && plain)
                lines = countPlainTextLines(cellRight - x[c], rows[r][c].c_str());
            drawPlainTextBox(x[c], y, bandTop, cellRight, bandHeight, scroll, rows[r][c].c_str(),
                             level);
        }
        // A click on a star's name opens its trade page.
        int32_t top = std::max(y + scroll, bandTop),
                bottom = std::min(y + scroll + step, bandTop + bandHeight);
        SystemId id = r > 0 ? s.hops[r - 1].hop.id : 0;
        if (id >= 128 && bottom > top)
            addHotspot(x[1], top, textWidth(rows[r][1]), bottom - top, static_cast<int32_t>(id));
        y += std::max(lines, 1) * step;
    }
}

void copyRoutePage() {
    if (!routeShown()) return; // none, or made for another trade centre, range or edition
    std::string out = routeHeading("\r\n") + "\r\n\r\n";
    for (const Row& row : routeTable()) {
        for (int32_t c = 0; c < Columns; c++) {
            if (c > 0) out += '\t';
            out += row[c];
        }
        out += "\r\n";
    }
    copyTextToClipboard(out.c_str());
}
