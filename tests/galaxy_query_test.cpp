// vantor-query's galaxy subcommands, run as the built program: formats, escaping, exit codes.
#include "galaxy/bodies.h"
#include "galaxy/handmade.h"
#include "galaxy/tradepage.h"
#include "support/galaxy_support.h"
#include "support/query_runner.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

QueryRun query(const std::string& args) {
    return runQuery(args);
}

// A trailing separator gives no empty last part, so "a\n" gives one part and empty text gives
// none.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator)) parts.push_back(part);
    return parts;
}

// Accepts only 0x followed by eight uppercase hex digits, e.g. 0x02A49718; lowercase digits fail.
bool isWord(const std::string& s) {
    if (s.size() != 10 || s.compare(0, 2, "0x") != 0) return false;
    for (size_t i = 2; i < 10; i++)
        if (!std::isdigit(static_cast<unsigned char>(s[i])) && !(s[i] >= 'A' && s[i] <= 'F'))
            return false;
    return true;
}

// Bad arguments must exit with 2, print nothing on stdout, and give exactly one stderr line that
// starts with the program's prefix.
void expectBadArguments(const std::string& args) {
    QueryRun r = query(args);
    EXPECT_EQ(r.status, 2) << args;
    EXPECT_EQ(r.out, "") << args;
    EXPECT_EQ(r.err.rfind("vantor-query: ", 0), 0u) << args << ": " << r.err;
    EXPECT_EQ(split(r.err, '\n').size(), 1u) << args << ": " << r.err;
}

TEST(GalaxyQuery, SectorNumbers) {
    EXPECT_EQ(query("density 8192 0 0").out, "0\n");
    EXPECT_EQ(query("density 5900 5400 0").out, "3\n");
    EXPECT_EQ(query("density 5900 5400 16").out, "14\n");
    EXPECT_EQ(query("starcount 5912 5412 0").out, "-1\n");
    // Sector numbers may be given in hex: 0x1718 is 5912 and 0x1524 is 5412, so this matches the
    // line above.
    EXPECT_EQ(query("starcount 0x1718 0x1524 0").out, "-1\n");
    EXPECT_EQ(query("starcount -1 5 0").out, "0\n");
    QueryRun r = query("density 5900 5400 0");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
}

TEST(GalaxyQuery, SectorLists) {
    // The first line is the star count, 11, followed by one line per star.
    std::vector<std::string> lines = split(query("sector 5912 5412").out, '\n');
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines[0], "11");
    EXPECT_EQ(lines[1], "0\t-54\t16\t0\t132\t0\t0x02A49718\tSol");
    for (size_t i = 1; i < lines.size(); i++) {
        std::vector<std::string> f = split(lines[i], '\t');
        // Eight tab-separated fields per star, with the star's index first and its system id in
        // the 0x form seventh.
        ASSERT_EQ(f.size(), 8u) << lines[i];
        EXPECT_EQ(f[0], std::to_string(i - 1));
        EXPECT_TRUE(isWord(f[6])) << f[6];
    }
    // The predecessor edition lists the alternative stars there.
    lines = split(query("--variant 0 sector 5944 5444").out, '\n');
    ASSERT_EQ(lines.size(), 8u);
    const AltSpecialStar& a = AltSpecialStars[0];
    // The first line opens with the first alternative star's fields, in z, y, x, type order.
    EXPECT_EQ(lines[1].rfind("0\t" + std::to_string(a.z) + "\t" + std::to_string(a.y) + "\t" +
                                 std::to_string(a.x) + "\t" + std::to_string(a.type) + "\t",
                             0),
              0u)
        << lines[1];
    // An empty sector prints only its count.
    EXPECT_EQ(query("sector 9000 9000").out, "0\n");
}

TEST(GalaxyQuery, StarsByIdOrName) {
    const std::string sol = "0\t387481600\t354721792\t-27648\t132\t0\tSol\n";
    EXPECT_EQ(query("star 0x02A49718").out, sol);
    // The id may also be given in decimal: 0x02A49718 is 44341016.
    EXPECT_EQ(query("star 44341016").out, sol);
    EXPECT_EQ(query("star sol").out, sol);
    QueryRun missing = query("star 0x2EA49718"); // index 11 of the home sector
    EXPECT_EQ(missing.out, "-1\n");
    // A missing star prints -1 and still exits with 0, unlike a bad argument.
    EXPECT_EQ(missing.status, 0);
}

TEST(GalaxyQuery, SystemsAndEconomies) {
    std::vector<std::string> lines = split(query("system Sol").out, '\n');
    ASSERT_GE(lines.size(), 2u);
    std::vector<std::string> head = split(lines[0], '\t');
    ASSERT_EQ(head.size(), 4u);
    // The header's first field is the body count, and one line per body follows.
    EXPECT_EQ(std::stoi(head[0]) + 1, static_cast<int>(lines.size()));
    for (size_t i = 1; i < lines.size(); i++) {
        std::vector<std::string> f = split(lines[i], '\t');
        ASSERT_GE(f.size(), 18u) << lines[i];
        EXPECT_TRUE(isWord(f[1]) && isWord(f[2]) && isWord(f[6]) && isWord(f[8])) << lines[i];
    }
    // An id with no star gives a header of zeros and no body lines.
    EXPECT_EQ(query("system 0x2EA49718").out, "0\t0\t0\t0\n");

    lines = split(query("economy Sol").out, '\n');
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].rfind("0\t9\t253\t133\t0\t5\t", 0), 0u) << lines[0];
    EXPECT_EQ(lines[0].substr(lines[0].size() - 3), "\t12");
    for (int i = 1; i < 4; i++) EXPECT_EQ(split(lines[i], '\t').size(), 31u);
    EXPECT_EQ(split(lines[2], '\t')[0], "10"); // water at home: 1.0 credits
}

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    // The search resumes after the inserted text, so a replacement that contains the searched
    // text, like "\xA2" to "\xC2\xA2", is not scanned again.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// The readable form of a page: level escapes dropped, line breaks, the cent sign in UTF-8.
std::string readable(std::string page) {
    // Each \x03 is dropped together with the byte after it.
    for (size_t at = page.find('\x03'); at != std::string::npos; at = page.find('\x03', at))
        page.erase(at, 2);
    replaceAll(page, "\r", "\n");
    replaceAll(page, "\xA2", "\xC2\xA2");
    // The result always ends in a newline; an empty page becomes "\n".
    return page.empty() || page.back() != '\n' ? page + "\n" : page;
}

std::string escaped(const std::string& page) {
    std::string out;
    for (unsigned char c : page) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "\\x%02X", c);
        // Backslash is doubled; CR, LF and TAB become \r, \n and \t; any other byte outside 32 to
        // 126 becomes \xHH in uppercase, e.g. byte 0xA2 becomes \xA2.
        out += c == '\\'             ? "\\\\"
               : c == 13             ? "\\r"
               : c == 10             ? "\\n"
               : c == 9              ? "\\t"
               : (c < 32 || c > 126) ? hex
                                     : std::string(1, static_cast<char>(c));
    }
    return out;
}

TEST(GalaxyQuery, TradePagesReadableAndExact) {
    buildHandMadeStore();
    TradeCentre home;
    // The home trade centre, which the query's default centre is compared against.
    ASSERT_TRUE(tradeCentreAt(0x02A49718, &home));
    // A system whose page runs on to prices or bargains, so that it shows the cent sign.
    static SystemBodies bodies;
    static PageText page;
    // The first system in the range with settlements whose trade page, seen from home, contains
    // the cent byte.
    SystemId id = visitGeneratedStars(5880, 5940, 5390, 5430, [&](SystemId id, const StarRecord&) {
        if (generateSystem(bodies, id) <= 0 || lastGeneration.settlements == 0) return false;
        tradeScreenText(id, home, page);
        return std::string(page.text).find('\xA2') != std::string::npos;
    });
    ASSERT_NE(id, 0u);
    std::string text(page.text, page.length);
    char arg[16];
    std::snprintf(arg, sizeof arg, "0x%08X", id);

    QueryRun r = query(std::string("trade ") + arg);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, readable(text));
    EXPECT_EQ(r.out.find('\x03'), std::string::npos);
    EXPECT_EQ(r.out.find('\r'), std::string::npos);
    EXPECT_NE(r.out.find("\xC2\xA2"), std::string::npos);
    // --exact prints the page escaped on a single line.
    EXPECT_EQ(query(std::string("trade ") + arg + " --exact").out, escaped(text) + "\n");
    // Naming Sol as the centre gives the same page as the default centre.
    EXPECT_EQ(query(std::string("trade ") + arg + " --centre Sol --exact").out,
              escaped(text) + "\n");

    // --centre none must match a page built with centre -1.
    tradeScreenText(id, TradeCentre{-1, 0, 0, 0}, page);
    EXPECT_EQ(query(std::string("trade ") + arg + " --centre none").out,
              readable(std::string(page.text, page.length)));
    EXPECT_EQ(query("trade Sol --exact").out.rfind("Sol\\r\\x03\\x18", 0), 0u);
}

TEST(GalaxyQuery, PlanetTrees) {
    std::vector<std::string> lines = split(query("planets Sol").out, '\n');
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0].rfind("Stable system with ", 0), 0u);
    EXPECT_EQ(lines[0].substr(lines[0].size() - 4), "\\r\\r");
    // Row fields are depth, flags, image index, title and detail, matching the planet tree's first
    // entry.
    EXPECT_EQ(lines[1].rfind("0\t1\t22\tSol\\x03\\x16 - Type 'G' yellow star\tMass: ", 0), 0u)
        << lines[1];
    // The added "\n" keeps a trailing empty field countable, so each row must have exactly five
    // tab-separated fields.
    for (size_t i = 1; i < lines.size(); i++) EXPECT_EQ(split(lines[i] + "\n", '\t').size(), 5u);
}

TEST(GalaxyQuery, BodyFloatWords) {
    // Each float subcommand prints one word in the 0x form.
    const char* cases[][2] = {
        {"float fromint 0", "0xFFF90000\n"},
        {"float fromint 1", "0x00014000\n"},
        {"float toint 0x000A4AC0", "0x00000256\n"},
        {"float tointwide 0x00204000", "0x80000000\n"},
        {"float mul 0x00014000 0x00014000", "0x00022000\n"},
        {"float div 0x00014000 0", "0x7FFF007F\n"},
        {"float add 0x00404000 0x00014000", "0x00404000\n"},
        {"float sqrt 0x00034000", "0x00024000\n"},
        {"float scale 0xFFFFFFFF 0x8000", "0x7FFFFFFF\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(query(c[0]).out, c[1]) << c[0];
}

TEST(GalaxyQuery, FindByName) {
    // The fields are id, sector x and y, offsets x and y, and name, as findStarByName fills them.
    EXPECT_EQ(query("find sol").out, "0x02A49718\t5912\t5412\t0\t-32\tSol\n");
    EXPECT_EQ(query("find SOL --from 100 100").out, "0x02A49718\t5912\t5412\t0\t-32\tSol\n");
    QueryRun miss = query("find Qqqqq");
    // A name not found exits with 1 and prints nothing at all.
    EXPECT_EQ(miss.status, 1);
    EXPECT_EQ(miss.out, "");
    EXPECT_EQ(miss.err, "");
}

TEST(GalaxyQuery, Tables) {
    // split drops the final newline, so these are line counts.
    EXPECT_EQ(split(query("table handmade").out, '\n').size(), 147u);
    EXPECT_EQ(split(query("table special-stars").out, '\n').size(), 117u);
    EXPECT_EQ(split(query("table alt-stars").out, '\n').size(), 7u);
    EXPECT_EQ(split(query("table equipment").out, '\n').size(), 66u);
    std::vector<std::string> density = split(query("table density").out, '\n');
    // The density table is 128 rows of 128 space-separated values.
    ASSERT_EQ(density.size(), 128u);
    EXPECT_EQ(split(density[64], ' ').size(), 128u);
    EXPECT_EQ(split(density[64], ' ')[56], "255");
    EXPECT_EQ(split(density[84], ' ')[92], "61");
    std::vector<std::string> economy = split(query("table economy-1").out, '\n');
    ASSERT_GE(economy.size(), 9u);
    EXPECT_EQ(economy[0].rfind("-8\t0x02A49718\t0\t0\t0\t0\t", 0), 0u) << economy[0];
    EXPECT_EQ(economy[8].rfind("0\t0x02A49718\t9\t253\t133\t0\t5\t", 0), 0u) << economy[8];
    EXPECT_EQ(split(economy[0], '\t').size(), 40u);
    std::string pools = query("table pools").out;
    EXPECT_EQ(pools.rfind("F10\t0\t" + escaped(PoolF10[0]) + "\n", 0), 0u);
    // The person placeholder is escaped byte by byte.
    std::string withPlaceholder;
    // Looks for a pool entry containing the three placeholder bytes; the check below runs only if
    // one exists.
    for (const char* p : PoolA19)
        if (std::string(p).find("\xFF\x30\x16") != std::string::npos) withPlaceholder = p;
    if (!withPlaceholder.empty()) {
        EXPECT_NE(pools.find(escaped(withPlaceholder)), std::string::npos);
    }
    // The raw placeholder bytes cannot survive escaping unchanged.
    EXPECT_NE(escaped(std::string("\xFF\x30\x16")), std::string("\xFF\x30\x16"));
}

TEST(GalaxyQuery, HelpAndVersionExitWithZero) {
    QueryRun version = query("--version");
    EXPECT_EQ(version.status, 0);
    // VANTOR_VERSION must be a string literal, since it is joined to the literals around it.
    EXPECT_EQ(version.out, "vantor-query " VANTOR_VERSION "\n");
    EXPECT_EQ(version.err, "");
    // The options end the command line wherever they stand among the global ones.
    EXPECT_EQ(query("--variant 0 --version").out, version.out);
    QueryRun help = query("--help");
    EXPECT_EQ(help.status, 0);
    // The help text must mention the option pair and these subcommands.
    for (const char* line :
         {"--help | --version", "  route FROM TO", "  trades ID", "  complete TEXT"})
        EXPECT_NE(help.out.find(line), std::string::npos) << line;
}

TEST(GalaxyQuery, BadArgumentsExitWithTwo) {
    // The argument strings use shell quoting, so embedded newlines, carriage returns and tabs
    // reach the program inside single arguments.
    for (const char* args : {
             "density a 1 2",
             "density 1 2",
             "starcount 1 2 3 4",
             "sector 0x 5",
             "star NoSuchStarAnywhere",
             "system 0x1FFFFFFFF",
             "system -5",
             "economy",
             "trade 0x2EA49718",
             "trade Sol --centre 0x2EA49718",
             "trade Sol --centre",
             "trade Sol --bogus",
             "planets",
             "float bogus 1",
             "float sqrt",
             "float scale 1 70000",
             "float mul 1 x",
             "find",
             "find ''",
             "find sol --from 1",
             "find sol --from x 1",
             "table bogus",
             "table",
             "--variant 2 density 1 1 1",
             "'density\n' 1 1 1",
             "star 'No\nSuch\rStar'",
             "float mul 1 '2\n3'",
             // A width that wraps to 640 in 32 bits is no width.
             "shot --size 4294967936x480 --out /dev/null",
             "shot --size 640x --out /dev/null",
             "shot --size 0x480 --out /dev/null",
             "shot --size 640x480x --out /dev/null",
         })
        expectBadArguments(args);
}

TEST(GalaxyQuery, ArgumentsInAMessageAreEscapedToKeepItOneLine) {
    // Each message shows control bytes and backslashes as escaped() writes them: newline as \n,
    // tab as \t, backslash doubled and byte 1 as \x01.
    struct Case {
        const char* args;
        const char* err;
    } cases[] = {
        {"star 'No\nSuch'", "vantor-query: no star of that name: No\\nSuch\n"},
        {"'x\ty'", "vantor-query: unknown subcommand x\\ty\n"},
        {"table 'a\\b'", "vantor-query: unknown table a\\\\b\n"},
        {"float sqrt \"$(printf '\\001')\"", "vantor-query: operand is not a number: \\x01\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(query(c.args).err, c.err) << c.args;
}

} // namespace
