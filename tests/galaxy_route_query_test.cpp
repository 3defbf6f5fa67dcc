// vantor-query route, run as the built program: the exact lines, the exit codes, the refusals.
#include "support/query_runner.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each case runs the built program and compares stdout byte for byte. The first line gives the
// jump count and the total length in hundredths of a light year. Each star of the route then gets
// one tab-separated line: its id, its two sector coordinates, the jump to it, the running total
// and its name. In the first case 586 + 542 = 1128, and the header's 2 counts the lines after Sol.
TEST(QueryRoute, PrintsTheJumpsAndEveryStarOfTheRoute) {
    struct Case {
        const char* args;
        const char* out;
    } cases[] = {
        {"route Sol 'Ross 154' --range 800", "2\t1128\n"
                                             "0x02A49718\t5912\t5412\t0\t0\tSol\n"
                                             "0x02A49717\t5911\t5412\t586\t586\tBarnard's Star\n"
                                             "0x06A49717\t5911\t5412\t542\t1128\tRoss 154\n"},
        {"route 0x02A49718 0x02A49717 --range 586",
         "1\t586\n"
         "0x02A49718\t5912\t5412\t0\t0\tSol\n"
         "0x02A49717\t5911\t5412\t586\t586\tBarnard's Star\n"},
        {"route Sol Sol --range 800", "0\t0\n0x02A49718\t5912\t5412\t0\t0\tSol\n"},
    };
    // The route from Sol to Sol still prints a header of 0 jumps and 0 length and one line for the
    // start star. Status, stdout and stderr are checked with separate EXPECTs, so one mismatch
    // still reports the others.
    for (const Case& c : cases) {
        QueryRun run = runQuery(c.args);
        EXPECT_EQ(run.status, 0) << c.args << ": " << run.err;
        EXPECT_EQ(run.out, c.out) << c.args;
        EXPECT_EQ(run.err, "") << c.args;
    }
}

// The same route is asked for with --variant before and after the subcommand, and in both
// editions. The last line up to its final tab (id, sector, jump 711, total 5364) must match in
// every run, so only the name after it differs.
TEST(QueryRoute, TheEditionNamesTheStars) {
    // The star named Gateway in the default edition has a generated name in the first one.
    const char* last = "0x1AA51717\t5911\t5416\t711\t5364\t";
    for (const char* args : {"route Sol 0x1AA51717 --range 800 --variant 0",
                             "--variant 0 route Sol 0x1AA51717 --range 800",
                             "route Sol 0x1AA51717 --range 800 --variant 1"}) {
        QueryRun run = runQuery(args);
        ASSERT_EQ(run.status, 0) << args << ": " << run.err;
        // The rest of the output after the matched prefix is the name plus the closing newline,
        // which is why it is compared with "Gateway\n".
        size_t at = run.out.find(last);
        ASSERT_NE(at, std::string::npos) << args << "\n" << run.out;
        std::string name = run.out.substr(at + std::string(last).size());
        // Both spellings of --variant 0 must end in a name other than Gateway; --variant 1 must
        // end in Gateway.
        bool first = std::string(args).find("--variant 0") != std::string::npos;
        EXPECT_EQ(name == "Gateway\n", !first) << args << ": " << name;
    }
}

// An unreachable destination is not a refusal. The program prints "no route" and the id of the
// reachable star nearest the destination, and exits 1, keeping 2 for refused input. Here that star
// is Sol itself, because no jump leaves it.
TEST(QueryRoute, NoRouteNamesTheNearestReachableStarWithStatusOne) {
    // Nothing lies within 3 light years of Sol.
    QueryRun run = runQuery("route Sol Barnard --range 300");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "no route\t0x02A49718\n");
    EXPECT_EQ(run.err, "");
}

// Every refusal leaves stdout empty and exits 2. Stderr is only required to start with the
// program's prefix and to contain the message somewhere in it.
TEST(QueryRoute, RefusesWithStatusTwoAndAMessage) {
    struct Case {
        const char* args;
        const char* message;
    } cases[] = {
        {"route Sol Barnard --range 0", "the range must be above 0"},
        {"route Sol Barnard --range -800", "the range must be above 0"},
        {"route Sol Barnard", "needs --range"},
        {"route Sol Barnard --range", "usage: route"},
        {"route Sol --range 800", "usage: route"},
        {"route Sol Barnard --range eight", "range is not a number"},
        {"route Sol Barnard --range 99999999999", "range out of range"},
        {"route Sol Barnard --range 800 --variant 2", "variant out of range"},
        {"route Sol Barnard --range 800 --fast", "unexpected argument --fast"},
        {"route Sol 0xA2A49718 --range 800", "no such star: 0xA2A49718"},
        {"route 0xA2A49718 Sol --range 800", "no such star: 0xA2A49718"},
        {"route Sol Qqqqq --range 800", "no star of that name: Qqqqq"},
        // 991 sectors apart both ways is the largest area, 1,000 x 1,000 sectors; one more is
        // refused (stars of sectors (4921, 4421) and (4920, 4421)).
        {"route Sol 0x0228B338 --range 800", "more than 1000000 sectors"},
    };
    for (const Case& c : cases) {
        QueryRun run = runQuery(c.args);
        EXPECT_EQ(run.status, 2) << c.args;
        EXPECT_EQ(run.out, "") << c.args;
        // rfind starting at position 0 can only match at the very beginning, so this is a
        // starts-with check.
        EXPECT_EQ(run.err.rfind("vantor-query: ", 0), 0u) << c.args << ": " << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.args << ": " << run.err;
    }
}

} // namespace
