// The status-line entry (typing, ranges, sectors, find) and the flight of the view.
#include "app/entry.h"
#include "app/pages.h"
#include "app/shell.h"
#include "base/viewstate.h"
#include "galaxy/content.h"
#include "galaxy/sector.h"
#include "tools/shot/shot.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class EntryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(shotStart());
        run("key 2");
    }
    void run(const std::string& script) {
        std::string error;
        ASSERT_TRUE(shotRunScript(script, &error)) << error;
    }
    // Types into a fresh entry (a range entry starts with the current range: none here).
    void type(EntryKind kind, const std::string& text) {
        View.hyperspaceRange = -1;
        startEntry(kind);
        for (char c : text) entryCharacter(static_cast<unsigned char>(c));
    }
};

TEST_F(EntryTest, TypingIsTitleCased) {
    struct Case {
        const char* typed;
        const char* shown;
    } cases[] = {
        {"sol", "Sol"},
        {"ALPHA", "Alpha"},
        {"new york", "New York"},
        {"a\x01\x7f"
         "b",
         "Ab"}, // characters outside 32..126 are ignored
        {"xy\bz", "Xz"},
        {"\b\b", ""},
    };
    for (const Case& c : cases) {
        type(EntryFind, c.typed);
        EXPECT_STREQ(Entry.text, c.shown) << c.typed;
        EXPECT_TRUE(Entry.active);
        entryCharacter(27);
        EXPECT_FALSE(Entry.active);
        EXPECT_STREQ(Entry.text, "");
    }
    // At most 64 characters.
    type(EntryFind, std::string(70, 'x'));
    EXPECT_EQ(Entry.length, 64);
    entryCharacter(27);
}

TEST_F(EntryTest, Ranges) {
    struct Case {
        const char* typed;
        int32_t range;
    } cases[] = {{"12.345", 1234}, {"8", 800},        {".5", 500}, {"0", -1},
                 {"7.1", 710},     {"abc 3.25", 325}, {"", -1}};
    for (const Case& c : cases) {
        type(EntryRange, c.typed);
        entryCharacter(13);
        EXPECT_EQ(View.hyperspaceRange, c.range) << c.typed;
    }
    View.hyperspaceRange = 800;
    startEntry(EntryRange);
    EXPECT_STREQ(Entry.text, "8.00"); // ready for editing
    entryCharacter(27);
}

TEST_F(EntryTest, AbsurdRangesStayLargeAndPositive) {
    // Whole numbers past any reach are held, and with their decimals they still fit: a huge range
    // never turns into "no range" or a negative one.
    struct Case {
        const char* typed;
        int32_t range;
    } cases[] = {
        {"21474835.99", 2147483599},  {"21474836", 2147483600},
        {"21474836.99", INT32_MAX},   {"99999999999", 2147483600},
        {"99999999999.5", INT32_MAX}, {"123456789012345678901234567890", 2147483600},
    };
    for (const Case& c : cases) {
        type(EntryRange, c.typed);
        entryCharacter(13);
        EXPECT_EQ(View.hyperspaceRange, c.range) << c.typed;
    }
    // Such a range reads back into the entry as it is.
    startEntry(EntryRange);
    EXPECT_STREQ(Entry.text, "21474836.00");
    entryCharacter(27);
}

TEST_F(EntryTest, NewSector) {
    type(EntryNewSector, "-3 12");
    entryCharacter(13);
    EXPECT_EQ(View.sectorX, 5909);
    EXPECT_EQ(View.sectorY, 5424);
    EXPECT_EQ(View.offsetX, 0);
    EXPECT_EQ(View.offsetY, 0);
    type(EntryNewSector, "7");
    entryCharacter(13);
    EXPECT_EQ(View.sectorX, 5909); // one number alone changes nothing
    EXPECT_EQ(View.sectorY, 5424);
    // Blanks before the numbers and other separators are passed over.
    type(EntryNewSector, "4, -6");
    entryCharacter(13);
    EXPECT_EQ(View.sectorX, 5916);
    EXPECT_EQ(View.sectorY, 5406);
}

TEST_F(EntryTest, SectorsFarBeyondTheGalaxyAreHeld) {
    // Numbers that would overflow the sector arithmetic stop a million sectors out; the map there
    // is empty space and the flight home stays exact.
    struct Case {
        const char* typed;
        int32_t x, y;
    } cases[] = {
        {"2147483647 0", 5912 + 1000000, 5412},
        {"-99999999999 99999999999", 5912 - 1000000, 5412 + 1000000},
        {"1000000 -1000000", 5912 + 1000000, 5412 - 1000000},
    };
    for (const Case& c : cases) {
        type(EntryNewSector, c.typed);
        entryCharacter(13);
        EXPECT_EQ(View.sectorX, c.x) << c.typed;
        EXPECT_EQ(View.sectorY, c.y) << c.typed;
        run("tick 1");
        EXPECT_EQ(View.centredStar, NoSystem);
    }
    run("hold ctrl\nkey f\ntext sol\nkey enter\nrelease ctrl\ntick 2");
    EXPECT_EQ(View.sectorX, 5912);
    EXPECT_EQ(View.sectorY, 5412);
}

TEST_F(EntryTest, FindFliesToTheStar) {
    View.sectorX = 5920;
    type(EntryFind, "sol");
    entryCharacter(13);
    EXPECT_STREQ(Entry.text, "Sol");
    ASSERT_TRUE(Flight.active);
    EXPECT_EQ(Flight.targetX, 5912);
    EXPECT_EQ(Flight.targetY, 5412);
    EXPECT_EQ(Flight.targetOffsetX, 0);
    EXPECT_EQ(Flight.targetOffsetY, -32);
    EXPECT_EQ(View.sectorX, 5920); // flying, not there yet
    static PageText line;
    flightMessageText(line);
    EXPECT_EQ(std::string(line.text).rfind("Sector: 8,0\rScanning for Sol", 0), 0u);
    // The flight arrives after some ticks.
    run("tick 200");
    EXPECT_FALSE(Flight.active);
    EXPECT_EQ(View.sectorX, 5912);
    EXPECT_EQ(View.offsetY, -32);
}

TEST_F(EntryTest, CtrlEnterJumps) {
    View.sectorX = 5930;
    run("key f\ntext ross 154\nhold ctrl\nkey enter\nrelease ctrl");
    EXPECT_STREQ(Entry.text, "Ross 154");
    EXPECT_EQ(View.sectorX, 5911);
    EXPECT_EQ(View.sectorY, 5412);
    EXPECT_EQ(View.offsetX, 22);
    EXPECT_EQ(View.offsetY, 78);
    run("tick 2");
    EXPECT_FALSE(Flight.active);
}

TEST_F(EntryTest, AFindThatMissesChangesNothing) {
    type(EntryFind, "Nowhere At All");
    entryCharacter(13);
    EXPECT_FALSE(Flight.active);
    EXPECT_STREQ(Entry.text, "Nowhere at all"); // capitals after the first become small
    EXPECT_EQ(View.sectorX, 5912);
}

TEST_F(EntryTest, AnyKeyStopsTheFlight) {
    View.sectorX = 5950;
    run("key f\ntext sol\nkey enter\ntick 3");
    ASSERT_TRUE(Flight.active);
    int32_t x = View.sectorX, ox = View.offsetX;
    run("down left");
    EXPECT_FALSE(Flight.active);
    run("up left\ntick 3");
    EXPECT_EQ(View.sectorX, x);
    EXPECT_EQ(View.offsetX, ox);
}

TEST_F(EntryTest, FlightSteps) {
    // Three sectors right of the target on x, the same sector on y, all offsets 0: the first
    // step moves by 895 halved four times, and y, already there, stays.
    View.sectorX = 5915;
    View.sectorY = 5412;
    View.offsetX = View.offsetY = 0;
    Flight = FlyTo{1, 0, 5912, 5412, 0, 0};
    flyToStep();
    EXPECT_EQ(View.offsetX, 55);
    EXPECT_EQ(View.offsetY, 0);
    // In the target sector the offset closes in by 9.
    View.sectorX = 5912;
    View.offsetX = 30;
    flyToStep();
    EXPECT_EQ(View.offsetX, 21);
    View.offsetX = 5;
    flyToStep();
    EXPECT_EQ(View.offsetX, 0);
    EXPECT_FALSE(Flight.active);
    // Near (both distances within 100): dx = -256 + 127 + 120 = -9, dy = -256 + 127 + 80 = -49.
    // dy is beyond -36: both are halved once (-5, -25), and then dy moves by 18 only.
    Flight = FlyTo{1, 0, 5912, 5412, 0, 0};
    View.sectorX = 5911;
    View.sectorY = 5411;
    View.offsetX = -120;
    View.offsetY = -80;
    flyToStep();
    EXPECT_EQ(View.offsetX, -125);
    EXPECT_EQ(View.offsetY, -98);
    // dx = -256 + 127 + 60 = -69 is halved to -35 and then taken as -36; dy (-49) halves alongside
    // to -25 and is no longer beyond -36.
    View.offsetX = -60;
    View.offsetY = -80;
    flyToStep();
    EXPECT_EQ(View.offsetX, -96);
    EXPECT_EQ(View.offsetY, -105);
    // Crossing the sector's edge carries into the next sector.
    View.offsetX = -120;
    View.offsetY = -120;
    flyToStep(); // dx = dy = -9: -129 carries to 127 in sector 5912
    EXPECT_EQ(View.sectorX, 5912);
    EXPECT_EQ(View.offsetX, 127);
}

TEST_F(EntryTest, TheBlackHoleSearchNeverEnds) {
    uint32_t state = runtimeRandomState;
    type(EntryFind, "black hole");
    entryCharacter(13);
    EXPECT_TRUE(Flight.active);
    EXPECT_TRUE(Flight.wander);
    // The targets are the runtime's next four random numbers.
    runtimeRandomState = state;
    int32_t r1 = runtimeRandom(), r2 = runtimeRandom(), r3 = runtimeRandom(), r4 = runtimeRandom();
    EXPECT_EQ(Flight.targetX, r1 & 0x1FFF);
    EXPECT_EQ(Flight.targetY, r2 & 0x1FFF);
    EXPECT_EQ(Flight.targetOffsetX, (r3 & 255) - 128);
    EXPECT_EQ(Flight.targetOffsetY, (r4 & 255) - 128);
    static PageText line;
    flightMessageText(line);
    std::string message = line.text;
    EXPECT_TRUE(message.find("Scanning for the Black Hole") != std::string::npos ||
                message.find("I think I saw it around here") != std::string::npos ||
                message.find("Nah, it's not ... Maybe it's that way") != std::string::npos);
}

TEST(RuntimeRandom, StartsFromOne) {
    runtimeRandomState = 1;
    // x = 1 * 22695477 + 1 = 22695478; (x >> 16) & 0x7FFF = 346.
    EXPECT_EQ(runtimeRandom(), 346);
}

} // namespace
