// The route planner: the fewest jumps from one star to another with a hyperspace range.
#include "tools/query/query.h"

#include "galaxy/route.h"

#include <cstdio>
#include <cstring>

namespace {

// Turns planRoute's refusal reason into a failure message, quoting the start and destination
// exactly as the user typed them.
int routeRefused(RouteCheck check, const char* from, const char* to) {
    switch (check) {
    case RouteNoRange: return queryFail("route: the range must be above 0");
    case RouteNoStart: return queryFail("route: no such star: %s", from);
    case RouteNoDestination: return queryFail("route: no such star: %s", to);
    case RouteAreaTooLarge:
        return queryFail("route: the search area would hold more than %lld sectors",
                         static_cast<long long>(MaxRouteAreaSectors));
    default: return queryFail("route: refused");
    }
}

int route(int argc, char** argv) {
    const char* usage = "usage: route FROM TO --range HUNDREDTHS [--variant 0|1]";
    // FROM and TO must be the first two arguments; an option in their place is a usage error.
    if (argc < 3 || std::strncmp(argv[1], "--", 2) == 0 || std::strncmp(argv[2], "--", 2) == 0)
        return queryFail("%s", usage);
    const char* rangeText = nullptr;
    for (int i = 3; i < argc; i++) {
        bool isRange = std::strcmp(argv[i], "--range") == 0;
        if (!isRange && std::strcmp(argv[i], "--variant") != 0)
            return queryFail("route: unexpected argument %s", argv[i]);
        // Both options need a value; a trailing --range on its own fails with the usage message.
        if (i + 1 >= argc) return queryFail("%s", usage);
        int64_t v;
        if (isRange) {
            rangeText = argv[++i];
        } else {
            if (!numberArgument(argv[++i], "variant", 0, 1, &v)) return QueryBadArguments;
            galaxyVariant = static_cast<uint8_t>(v); // names depend on it: read before the stars
        }
    }
    // The range is parsed only after the loop, so a repeated --range keeps the last text given.
    if (!rangeText) return queryFail("route needs --range HUNDREDTHS");
    int64_t range;
    // Any int32 gets through here; planRoute refuses a range of 0 or less with RouteNoRange.
    if (!numberArgument(rangeText, "range", INT32_MIN, INT32_MAX, &range)) return QueryBadArguments;
    SystemId from, to;
    if (!systemIdArgument(argv[1], &from) || !systemIdArgument(argv[2], &to))
        return QueryBadArguments;
    RouteResult result;
    planRoute(from, to, static_cast<int32_t>(range), nullptr, &result);
    if (result.outcome == RouteRefused) return routeRefused(result.check, argv[1], argv[2]);
    if (result.outcome == RouteNone) {
        std::printf("no route\t%s\n", word(result.nearest).c_str());
        // A missing route exits 1, not QueryBadArguments, and prints result.nearest.
        return 1;
    }
    // hops begins with the departure star, so three hops mean two jumps; the last hop's total is
    // the sum for the whole route.
    std::printf("%d\t%d\n", static_cast<int>(result.hops.size()) - 1, result.hops.back().total);
    char name[20];
    // Each hop line carries that jump and the running total up to that star.
    for (const RouteHop& hop : result.hops) {
        starNameById(hop.id, name);
        std::printf("%s\t%u\t%u\t%d\t%d\t%s\n", word(hop.id).c_str(), systemSectorX(hop.id),
                    systemSectorY(hop.id), hop.jump, hop.total, escapeText(name).c_str());
    }
    return 0;
}

} // namespace

QUERY_COMMAND("route", "FROM TO --range HUNDREDTHS [--variant 0|1]", route);
