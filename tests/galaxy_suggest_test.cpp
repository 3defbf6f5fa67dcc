// Name suggestions: the order (hand-made, override, generated in Find's squares), the limit, one
// line per star, the search that fills its list in the background, and vantor-query complete.
#include "galaxy/suggest.h"
#include "support/galaxy_support.h"
#include "support/query_runner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

void collect(const Suggestion& s, void* context) {
    static_cast<std::vector<Suggestion>*>(context)->push_back(s);
}

std::vector<Suggestion> suggest(const std::string& text, int32_t max = 8,
                                int32_t fromX = HomeSectorX, int32_t fromY = HomeSectorY) {
    std::vector<Suggestion> out;
    int32_t n = listSuggestions(text.c_str(), fromX, fromY, max, collect, &out);
    EXPECT_EQ(n, static_cast<int32_t>(out.size()));
    return out;
}

std::vector<SystemId> ids(const std::vector<Suggestion>& list) {
    std::vector<SystemId> out;
    for (const Suggestion& s : list) out.push_back(s.star.id);
    return out;
}

TEST(Suggestions, ThePrefixTable) {
    struct Case {
        const char* text;
        uint8_t variant;
        int32_t max;
        std::vector<SystemId> expected;
    } cases[] = {
        // Hand-made only: no generated name has a blank.
        {"alpha ", 1, 50, {0x06A49718}},
        // Hand-made first, then generated ones in ring 1, row by row from the lowest y.
        {"gr", 1, 5, {0x06A4B718, 0x06A45718, 0x1AA41715, 0x1AA43714, 0x1AA4371C}},
        // Case does not matter, in the text or in the names.
        {"gROoM", 1, 8, {0x06A4B718}},
        {"SIR", 1, 8, {0x06A49719}},
        // No match.
        {"Qq", 1, 8, {}},
        {"Xyzzy", 1, 8, {}},
        // The override, once: its star's generated name is "Gateway" too in this edition.
        {"gat", 1, 10, {GatewayId}},
        // In the predecessor edition the override is still there, and its star is also found
        // under its generated name, among others of that name.
        {"gat", 0, 10, {GatewayId}},
        {"oltiq", 0, 2, {GatewayId, 0x1A9CB702}},
        {"oltiq", 1, 3, {0x1A9CB702, 0x0EA0D73F, 0x0AAB16DB}},
        // The limit: 8 by default, the hand-made ones first (none of the generated ones lies in
        // ring 1); fewer when asked.
        {"al",
         1,
         8,
         {0x06A49718, 0x02A4B716, 0x02A89738, 0x06A3570E, 0x1EA37724, 0x22A37724, 0x06A4770D,
          0x1EA49723}},
        {"al", 1, 3, {0x06A49718, 0x02A4B716, 0x02A89738}},
        // Stars that share a name each have a line.
        {"aliaan", 1, 3, {0x1EA49723, 0x22A5170F, 0x1EA0B70A}},
    };
    for (const Case& c : cases) {
        VariantScope v(c.variant);
        std::vector<Suggestion> got = suggest(c.text, c.max);
        EXPECT_EQ(ids(got), c.expected) << c.text << " variant " << int(c.variant);
        for (const Suggestion& s : got) {
            EXPECT_TRUE(nameStartsWith(s.star.name, c.text)) << s.star.name;
            EXPECT_EQ(s.star.sectorX, static_cast<int32_t>(systemSectorX(s.star.id)));
            EXPECT_EQ(s.star.sectorY, static_cast<int32_t>(systemSectorY(s.star.id)));
        }
    }
    VariantScope v(1);
    EXPECT_STREQ(suggest("gat")[0].star.name, "Gateway");
    EXPECT_STREQ(suggest("aliaan", 1)[0].star.name, "Aliaan");
}

TEST(Suggestions, WhereFindWouldFlyAndHowHigh) {
    // Each suggestion carries the view offsets Find would fly to and the star's height.
    for (const char* text : {"sol", "gat", "Aliaan", "Gre"}) {
        std::vector<Suggestion> got = suggest(text, 3);
        ASSERT_FALSE(got.empty()) << text;
        for (const Suggestion& s : got) {
            StarRecord stars[64];
            uint32_t x = systemSectorX(s.star.id), y = systemSectorY(s.star.id);
            int32_t index = static_cast<int32_t>(systemStarIndex(s.star.id));
            ASSERT_LT(index, generateSectorStars(stars, x, y)) << s.star.name;
            EXPECT_EQ(s.star.offsetX, -2 * stars[index].x) << s.star.name;
            EXPECT_EQ(s.star.offsetY, -2 * stars[index].y) << s.star.name;
            EXPECT_EQ(s.height, stars[index].z) << s.star.name;
            EXPECT_EQ(s.star.name, starNameOf(s.star.id));
        }
    }
    // The first suggestion is the star Find flies to when the text is all of a name.
    FoundStar found;
    ASSERT_TRUE(findStarByName("Gregreack", HomeSectorX, HomeSectorY, &found));
    EXPECT_EQ(suggest("Gregreack", 1)[0].star.id, found.id);
    EXPECT_EQ(suggest("Gregreack", 1)[0].star.offsetX, found.offsetX);
}

TEST(Suggestions, TextsOfOneToNineteenCharacters) {
    EXPECT_FALSE(suggestionTextAccepted(""));
    EXPECT_TRUE(suggestionTextAccepted("a"));
    EXPECT_TRUE(suggestionTextAccepted(std::string(19, 'a').c_str()));
    EXPECT_FALSE(suggestionTextAccepted(std::string(20, 'a').c_str()));
    EXPECT_TRUE(suggest("").empty());
    EXPECT_TRUE(suggest(std::string(20, 'a')).empty());
    // A whole name is the start of itself.
    EXPECT_EQ(suggest("Groombridge 34").size(), 1u);
    EXPECT_TRUE(suggest("al", 0).empty());
}

// ---- A plain scan, for comparing ----------------------------------------------------------------

struct Seen {
    SystemId id;
    std::string name;
};

// The ring of a sector offset as Find numbers its squares (5 beyond reach).
int32_t ringOf(int32_t dx, int32_t dy) {
    int32_t reach = std::max(std::abs(dx), std::abs(dy));
    return reach <= 4 ? 1 : reach <= 12 ? 2 : reach <= 32 ? 3 : reach <= 64 ? 4 : 5;
}

// Every star Find names around (cx, cy), in its order, written the plain way: all 129 x 129
// offsets sorted by ring, then row, then column.
std::vector<Seen> namesInFindOrder(int32_t cx, int32_t cy) {
    std::vector<std::pair<int32_t, int32_t>> offsets;
    for (int32_t dy = -64; dy <= 64; dy++)
        for (int32_t dx = -64; dx <= 64; dx++) offsets.push_back({dx, dy});
    std::stable_sort(offsets.begin(), offsets.end(), [](const auto& a, const auto& b) {
        return ringOf(a.first, a.second) < ringOf(b.first, b.second);
    });
    std::vector<Seen> names;
    for (const auto& [dx, dy] : offsets) {
        uint32_t x = static_cast<uint32_t>(cx + dx), y = static_cast<uint32_t>(cy + dy);
        int32_t count = sectorStarCount(x, y, 0);
        for (int32_t k = 0; k < count; k++) {
            SystemId id = makeSystemId(x, y, static_cast<uint32_t>(k));
            names.push_back({id, starNameOf(id)});
        }
    }
    return names;
}

bool startsWith(const std::string& name, const std::string& text) {
    if (name.size() < text.size()) return false;
    for (size_t i = 0; i < text.size(); i++)
        if (std::tolower(static_cast<unsigned char>(name[i])) !=
            std::tolower(static_cast<unsigned char>(text[i])))
            return false;
    return true;
}

std::vector<SystemId> plainScan(const std::string& text, const std::vector<Seen>& generated,
                                size_t max) {
    std::vector<SystemId> out;
    auto add = [&](SystemId id) {
        if (out.size() < max && std::find(out.begin(), out.end(), id) == out.end())
            out.push_back(id);
    };
    for (int32_t i = 0; i < SpecialStarCount; i++) {
        if (!startsWith(SpecialStars[i].name, text)) continue;
        int32_t s = 0; // the last special sector whose first star is i or before
        for (int32_t t = 0; t < SpecialSectorCount; t++)
            if (SpecialStarStart[t] <= i) s = t;
        add(makeSystemId(SpecialSectors[s][0], SpecialSectors[s][1],
                         static_cast<uint32_t>(i - SpecialStarStart[s])));
    }
    uint32_t gx = systemSectorX(GatewayId), gy = systemSectorY(GatewayId);
    if (startsWith("Gateway", text) &&
        sectorStarCount(gx, gy, 0) > static_cast<int32_t>(systemStarIndex(GatewayId)))
        add(GatewayId);
    for (const Seen& s : generated)
        if (startsWith(s.name, text)) add(s.id);
    return out;
}

// A random text of 1 to 5 characters in random case: the start of `name`, or random characters
// (letters mostly), which mostly start no name.
std::string randomText(std::mt19937& random, const std::string& name) {
    size_t length = 1 + random() % 5;
    std::string text;
    if (random() % 2) {
        text = name.substr(0, length);
    } else {
        const char letters[] = "abcdefghijklmnopqrstuvwxyz -'@[";
        for (size_t i = 0; i < length; i++)
            text += letters[random() % 26 < 24 ? random() % 26 : random() % (sizeof letters - 1)];
    }
    for (char& c : text)
        if (random() % 2) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

TEST(Suggestions, RandomPrefixesAgreeWithAPlainScan) {
    std::mt19937 random(20050429);
    struct From {
        int32_t x, y;
        uint8_t variant;
    } froms[] = {{HomeSectorX, HomeSectorY, 1},
                 {5911, 5420, 0},
                 {4100, 4000, 1},
                 {2500, 6000, 1},
                 {3725, 4276, 0}};
    for (const From& from : froms) {
        VariantScope v(from.variant);
        std::vector<Seen> generated = namesInFindOrder(from.x, from.y);
        ASSERT_FALSE(generated.empty());
        for (int trial = 0; trial < 6; trial++) {
            // The start of a name that is there, of two to four letters, in a random case.
            std::string name = generated[random() % generated.size()].name;
            std::string text = name.substr(0, 2 + random() % 3);
            for (char& c : text)
                if (random() % 2)
                    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            size_t max = 1 + random() % 40;
            std::vector<SystemId> expected = plainScan(text, generated, max);
            EXPECT_EQ(ids(suggest(text, static_cast<int32_t>(max), from.x, from.y)), expected)
                << text << " from " << from.x << "," << from.y << " max " << max;
        }
        // Texts of one to five characters, many of them the start of no name.
        for (int trial = 0; trial < 6; trial++) {
            std::string text = randomText(random, generated[random() % generated.size()].name);
            EXPECT_EQ(ids(suggest(text, 8, from.x, from.y)), plainScan(text, generated, 8))
                << text << " from " << from.x << "," << from.y;
        }
    }
}

// ---- Names by their syllables ------------------------------------------------------------------

struct Named {
    SystemId id;
    uint32_t syllables;
    std::string name;
};

// Every star of the sectors, named the plain way (starName) in the current edition.
std::vector<Named> namedStars(const std::vector<std::pair<uint32_t, uint32_t>>& sectors) {
    std::vector<Named> out;
    for (const auto& [x, y] : sectors) {
        int32_t count = sectorStarCount(x, y, 0);
        for (int32_t k = 0; k < count; k++) {
            SystemId id = makeSystemId(x, y, static_cast<uint32_t>(k));
            out.push_back({id, starNameSyllables(x, y, static_cast<uint32_t>(k)), starNameOf(id)});
        }
    }
    return out;
}

TEST(Suggestions, SyllableSetsAgreeWithTheNames) {
    // Blocks of 4 x 4 sectors: at home (special sectors among them), around the override's star,
    // in the core and out in the arms.
    std::vector<std::pair<uint32_t, uint32_t>> sectors;
    for (const auto& [x0, y0] : std::vector<std::pair<uint32_t, uint32_t>>{
             {HomeSectorX - 2, HomeSectorY - 2},
             {systemSectorX(GatewayId) - 2, systemSectorY(GatewayId) - 2},
             {4096, 4096},
             {2500, 6000},
             {7000, 1500}})
        for (uint32_t dy = 0; dy < 4; dy++)
            for (uint32_t dx = 0; dx < 4; dx++) sectors.push_back({x0 + dx, y0 + dy});
    std::vector<std::string> spelt; // every name three syllables make, by triple
    for (uint32_t t = 0; t < 32 * 32 * 32; t++)
        spelt.push_back(std::string(NameSyllables[t >> 10]) + NameSyllables[(t >> 5) & 31] +
                        NameSyllables[t & 31]);
    std::mt19937 random(31337);
    int32_t matched = 0, missed = 0;
    for (uint8_t variant : {0, 1}) {
        VariantScope v(variant);
        std::vector<Named> stars = namedStars(sectors);
        ASSERT_GT(stars.size(), 500u);
        std::vector<std::string> texts = {"Gregreack", "gREGREACK", "Gregreacka", "Gregre ck",
                                          "Gat",       "gateway",   "a",          "Z"};
        for (int trial = 0; trial < 400; trial++)
            texts.push_back(randomText(random, stars[random() % stars.size()].name));
        for (const std::string& text : texts) {
            SyllableSet starting, whole;
            nameSpellings(text.c_str(), true, &starting);
            nameSpellings(text.c_str(), false, &whole);
            bool any = false;
            for (const Named& s : stars) {
                // The override's star goes by the override's name in this edition, not by its
                // syllables; the suggestions check its name.
                if (variant != 0 && s.id == GatewayId) continue;
                bool starts = startsWith(s.name, text);
                EXPECT_EQ(starting[s.syllables], starts) << text << " " << s.name;
                EXPECT_EQ(whole[s.syllables], starts && s.name.size() == text.size())
                    << text << " " << s.name;
                any = any || starts;
            }
            (any ? matched : missed)++;
            // And over every name three syllables make, stars or not.
            for (uint32_t t = 0; t < 32 * 32 * 32; t++) {
                bool starts = startsWith(spelt[t], text);
                ASSERT_EQ(starting[t], starts) << text << " " << spelt[t];
                ASSERT_EQ(whole[t], starts && spelt[t].size() == text.size()) << text << " " << t;
            }
        }
    }
    // Both kinds of text were tried.
    EXPECT_GT(matched, 100);
    EXPECT_GT(missed, 100);
}

// ---- The search behind the Find entry -----------------------------------------------------------

void waitUntilFinished(SuggestionSearch* search) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (suggestionSearchRunning(search) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_FALSE(suggestionSearchRunning(search));
}

std::vector<SystemId> searched(const SuggestionSearch& search) {
    std::vector<SystemId> out;
    for (int32_t i = 0; i < suggestionsReady(&search); i++) out.push_back(search.found[i].star.id);
    return out;
}

TEST(SuggestionSearch, HandMadeNamesAtOnceTheRestInTheBackground) {
    SuggestionSearch search;
    // Nine hand-made names: the list is full when the start returns, and nothing searches.
    startSuggestionSearch(&search, "Gli", HomeSectorX, HomeSectorY);
    EXPECT_EQ(suggestionsReady(&search), MaxSuggestionsShown);
    EXPECT_FALSE(suggestionSearchRunning(&search));
    EXPECT_EQ(searched(search), ids(suggest("Gli")));

    // Two hand-made names at once, the generated ones as the search finds them.
    startSuggestionSearch(&search, "Gr", HomeSectorX, HomeSectorY);
    EXPECT_GE(suggestionsReady(&search), 2);
    EXPECT_EQ(search.found[0].star.id, 0x06A4B718u); // Groombridge 34
    ASSERT_NO_FATAL_FAILURE(waitUntilFinished(&search));
    EXPECT_EQ(searched(search), ids(suggest("Gr")));

    // The same in the other edition, which the search takes from the thread that started it.
    {
        VariantScope v(0);
        startSuggestionSearch(&search, "Olt", 5911, 5416);
        ASSERT_NO_FATAL_FAILURE(waitUntilFinished(&search));
        EXPECT_EQ(searched(search), ids(suggest("Olt", 8, 5911, 5416)));
        EXPECT_EQ(searched(search)[0], GatewayId);
    }

    // A miss searches all 129 x 129 sectors and finds nothing.
    startSuggestionSearch(&search, "Qqq", 4096, 4096);
    ASSERT_NO_FATAL_FAILURE(waitUntilFinished(&search));
    EXPECT_EQ(suggestionsReady(&search), 0);
}

TEST(SuggestionSearch, ANewTextStopsTheSearchBeforeAndClearingEmptiesTheList) {
    SuggestionSearch search;
    // Many restarts in a row, as fast typing makes them: each list is the one of its own text.
    const char* texts[] = {"Q", "Qq", "Qqq", "E", "Es", "Ess", "Esse"};
    for (int round = 0; round < 3; round++)
        for (const char* text : texts) startSuggestionSearch(&search, text, 4096, 4096);
    EXPECT_STREQ(search.text, "Esse");
    ASSERT_NO_FATAL_FAILURE(waitUntilFinished(&search));
    EXPECT_EQ(searched(search), ids(suggest("Esse", 8, 4096, 4096)));

    startSuggestionSearch(&search, "Qqq", 4096, 4096);
    clearSuggestionSearch(&search);
    EXPECT_FALSE(suggestionSearchRunning(&search));
    EXPECT_EQ(suggestionsReady(&search), 0);
    EXPECT_STREQ(search.text, "");
    // A text that starts no name starts no search.
    startSuggestionSearch(&search, "", 4096, 4096);
    EXPECT_FALSE(suggestionSearchRunning(&search));
    EXPECT_EQ(suggestionsReady(&search), 0);
}

// ---- vantor-query complete
// ------------------------------------------------------------------------

std::string lines(const std::vector<Suggestion>& list) {
    std::string out;
    char line[80];
    for (const Suggestion& s : list) {
        std::snprintf(line, sizeof line, "0x%08X\t%d\t%d\t%s\n", s.star.id, s.star.sectorX,
                      s.star.sectorY, s.star.name);
        out += line;
    }
    return out;
}

TEST(CompleteQuery, LinesOfIdSectorAndName) {
    QueryRun r = runQuery("complete al");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, lines(suggest("al")));
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')), "0x06A49718\t5912\t5412\tAlpha Centauri");

    EXPECT_EQ(runQuery("complete Gre --max 30").out, lines(suggest("Gre", 30)));
    EXPECT_EQ(runQuery("complete ess --from 5000 5000 --max 5").out,
              lines(suggest("ess", 5, 5000, 5000)));
    EXPECT_EQ(runQuery("complete 'alpha c'").out, lines(suggest("alpha c")));
    EXPECT_EQ(runQuery("complete Zzzq").out, "");
    EXPECT_EQ(runQuery("complete Zzzq").status, 0);
    {
        VariantScope v(0);
        std::string expected = lines(suggest("olt", 8, 5911, 5416));
        EXPECT_EQ(runQuery("complete olt --from 5911 5416 --variant 0").out, expected);
        EXPECT_EQ(runQuery("--variant 0 complete olt --from 5911 5416").out, expected);
    }
    EXPECT_NE(runQuery("--help").out.find("complete TEXT [--from X Y] [--max N]"),
              std::string::npos);
}

TEST(CompleteQuery, BadArgumentsExitWithTwo) {
    for (const char* args : {"complete", "complete ''", "complete 01234567890123456789",
                             "complete al --max 0", "complete al --max x", "complete al --from 1",
                             "complete al --variant 2", "complete al --sideways"}) {
        QueryRun r = runQuery(args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_EQ(r.out, "") << args;
        EXPECT_EQ(r.err.rfind("vantor-query: ", 0), 0u) << args << ": " << r.err;
    }
}

} // namespace
