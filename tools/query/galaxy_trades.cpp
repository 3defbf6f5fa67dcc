// The trade advisor subcommand: the best cargo from a star, or the best round trips.
#include "tools/query/query.h"

#include "galaxy/handmade.h"
#include "galaxy/tradeadvisor.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// Ends a record with the star's name, escaped so that the record stays on one line.
void printName(SystemId id) {
    char name[20];
    starNameById(id, name);
    std::printf("%s\n", escapeText(name).c_str());
}

void printCargo(const TradeAdvice& advice, int64_t top) {
    for (const CargoTrade& t : advice.cargo) {
        // top counts the records still to print: with top 20 and 30 entries, the first 20 print in
        // the order adviseTrades left them.
        if (top-- <= 0) break;
        std::printf("%d\t%s\t%d\t%d\t%d\t%d\t%d\t", t.commodity, word(t.to).c_str(), t.distance,
                    t.buy, t.sell, t.profit, t.stock);
        printName(t.to);
    }
}

void printRoundTrips(const TradeAdvice& advice, int64_t top) {
    for (const RoundTrip& r : advice.roundTrips) {
        if (top-- <= 0) break;
        std::printf("%s\t%d\t%d\t%d\t%d\t%d\t%d\t", word(r.to).c_str(), r.distance, r.outCommodity,
                    r.outProfit, r.backCommodity, r.backProfit, r.total);
        printName(r.to);
    }
}

// argv[1] is always the ID, so options are read from index 2; the ID is resolved only after them,
// so a bad option is the message kept.
int trades(int argc, char** argv) {
    const char* usage = "usage: trades ID --within HUNDREDTHS [--top N] [--round] [--variant 0|1]";
    if (argc < 2) return queryFail("%s", usage);
    // A radius of -1 marks --within as missing, since numberArgument only stores values of at
    // least 1.
    int64_t radius = -1, top = 20;
    bool round = false;
    for (int i = 2; i < argc; i++) {
        // An option that takes a value matches only when a value follows; a trailing "--top" falls
        // through to the unexpected-argument branch.
        bool more = i + 1 < argc;
        if (std::strcmp(argv[i], "--round") == 0) {
            round = true;
        } else if (std::strcmp(argv[i], "--within") == 0 && more) {
            if (!numberArgument(argv[++i], "radius", 1, INT32_MAX, &radius))
                return QueryBadArguments;
        } else if (std::strcmp(argv[i], "--top") == 0 && more) {
            if (!numberArgument(argv[++i], "top", 1, INT32_MAX, &top)) return QueryBadArguments;
        } else if (std::strcmp(argv[i], "--variant") == 0 && more) {
            int64_t variant;
            if (!numberArgument(argv[++i], "variant", 0, 1, &variant)) return QueryBadArguments;
            // Set as soon as it is read, so the ID lookup and the store built below see the chosen
            // variant.
            galaxyVariant = static_cast<uint8_t>(variant);
        } else {
            return queryFail("trades: unexpected argument %s", argv[i]);
        }
    }
    if (radius < 0) return queryFail("%s", usage);
    SystemId id;
    if (!systemIdArgument(argv[1], &id)) return QueryBadArguments;
    buildHandMadeStore();
    TradeAdvice advice;
    adviseTrades(id, static_cast<int32_t>(radius), nullptr, &advice);
    switch (advice.status) {
    case AdviceNoStar: return queryFail("no such star: %s", argv[1]);
    case AdviceBadRadius:
        return queryFail("radius must be above 0: %lld", static_cast<long long>(radius));
    case AdviceTooWide:
        return queryFail("radius too wide: %lld searches more than %lld sectors",
                         static_cast<long long>(radius), static_cast<long long>(MaxAdviceSectors));
    // A star without a starport is not bad arguments: it prints a line on standard output and
    // exits 1, leaving queryFailure empty.
    case AdviceNoStarport: std::printf("no starport\n"); return 1;
    default: break;
    }
    if (round)
        printRoundTrips(advice, top);
    else
        printCargo(advice, top);
    return 0;
}

} // namespace

QUERY_COMMAND("trades", "ID --within HUNDREDTHS [--top N] [--round] [--variant 0|1]", trades);
