// Drawing with a real outline font (DejaVu Sans). The checks are properties that hold for any
// version of the font: which palette entries are written, where text may go, how lines wrap.
#include "gfx/framebuffer.h"
#include "platform/i_memory.h"
#include "text/fonts.h"
#include "text/text.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <set>
#include <vector>

namespace {

const char* const DejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr uint8_t Page = 176;

class OutlineText : public ::testing::Test {
  protected:
    void SetUp() override {
        memoryReset();
        buildPalette();
        completePalette();
        resetFontSettings();
        for (FontSetting* font : {&TextFont, &PlainFont, &BigFont})
            std::snprintf(font->fileName, sizeof font->fileName, "%s", DejaVu);
        initFonts();
        ASSERT_TRUE(memoryRecord().messageBoxes.empty());
        resizeFrameBuffer(320, 200);
        paint(Page);
    }
    void TearDown() override {
        resetClip();
        resetFontSettings();
        initFonts();
    }

    static void paint(uint8_t colour) {
        std::memset(Frame.pixels, colour, static_cast<size_t>(Frame.pitch) * Frame.height);
    }
    static std::vector<uint8_t> frame() {
        return std::vector<uint8_t>(Frame.pixels, Frame.pixels + Frame.pitch * Frame.height);
    }
    static uint8_t at(int x, int y) { return Frame.pixels[y * Frame.pitch + x]; }

    // The palette entries of the pixels that differ from the background, and their bounds.
    struct Ink {
        std::set<int> entries;
        int left = INT32_MAX, right = -1, top = INT32_MAX, bottom = -1;
    };
    static Ink inkOn(uint8_t background) {
        Ink ink;
        for (int y = 0; y < Frame.height; y++) {
            for (int x = 0; x < Frame.width; x++) {
                if (at(x, y) == background) continue;
                ink.entries.insert(at(x, y));
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
            }
        }
        return ink;
    }
    static int32_t lineHeight() { return PlainFont.size >> 6; }
};

bool within(const std::set<int>& entries, int low, int high) {
    return !entries.empty() && *entries.begin() >= low && *entries.rbegin() <= high;
}

} // namespace

// ---- TextFont ----------------------------------------------------------------------------------

TEST_F(OutlineText, GreyTextWritesOnlyTheGreyRamp) {
    paint(200);
    drawText(10, 40, "GREY ANTI-ALIASED TEXT", 0, 0);
    Ink ink = inkOn(200);
    EXPECT_TRUE(within(ink.entries, 2, 15));
    EXPECT_GT(ink.entries.size(), 3u); // shades, not one colour
    // The baseline is y: capitals stand on it, with no more than a pixel of overshoot.
    EXPECT_LE(ink.bottom, 41);
    EXPECT_GE(ink.bottom, 39);
    EXPECT_GE(ink.left, 10);
}

TEST_F(OutlineText, ColouredTextWritesTheColourAndTheEdge) {
    paint(200);
    drawText(10, 40, "Coloured words", 122, 6);
    EXPECT_EQ(inkOn(200).entries, (std::set<int>{6, 122}));
}

TEST_F(OutlineText, MeasuresAdvancesRoundedToTheNearestOrUp) {
    const char* text = "Mixed text, 1234";
    int64_t textSum = 0, plainSum = 0;
    bool failed;
    for (const char* p = text; *p; p++) {
        textSum += cachedGlyph(CachedTextFont, *p, &failed)->advance;
        plainSum += cachedGlyph(CachedPlainFont, *p, &failed)->advance;
    }
    EXPECT_EQ(measureText(text), (textSum + 32) >> 6);
    EXPECT_EQ(measurePlainText(text), (plainSum + 63) >> 6);
    // Level escapes take no room; a 3 at the very end is an ordinary character.
    EXPECT_EQ(measurePlainText("Mixed \x03\x08text, \x03\x1f"
                               "1234"),
              measurePlainText(text));
    EXPECT_EQ(measureText("Mixed \x03\x08text, 1234"), measureText(text));
    EXPECT_GT(measureText("AB\x03"), measureText("AB"));
    // No line breaks are measured: the lines add up.
    EXPECT_GT(measureText("AB\rAB"), measureText("ABAB"));
}

TEST_F(OutlineText, AMissingGlyphAdvancesAQuarterOfTheSize) {
    // DejaVu has no glyph for the control code 1; TextFont is 18 pixels: 18 x 16 / 64 = 4.5.
    EXPECT_EQ(measureText("\x01"), (18 * 16 + 32) >> 6);
    EXPECT_EQ(measurePlainText("\x01\x01"), (2 * (768 >> 2) + 63) >> 6);
    paint(200);
    drawText(10, 40, "\x01\x02", 0, 0);
    EXPECT_TRUE(inkOn(200).entries.empty());
}

TEST_F(OutlineText, OnlyCarriageReturnBreaksALine) {
    std::vector<uint8_t> twoLines;
    drawText(10, 40, "Hj", 0, 0);
    drawText(10, 40 + TextFont.size, "Hj", 0, 0);
    twoLines = frame();
    paint(Page);
    drawText(10, 40, "Hj\rHj", 0, 0);
    EXPECT_EQ(frame(), twoLines);
    paint(Page);
    drawText(10, 40, "Hj\nHj", 0, 0); // 10 is looked up as a glyph: one line
    EXPECT_LE(inkOn(Page).bottom, 45);
}

TEST_F(OutlineText, TextStaysInsideTheClipRectangle) {
    paint(200);
    Frame.clipLeft = 30;
    Frame.clipRight = 60;
    Frame.clipTop = 25;
    Frame.clipBottom = 35;
    drawText(20, 40, "WWWWWWWW", 0, 0);
    Ink ink = inkOn(200);
    EXPECT_GE(ink.left, 30);
    EXPECT_LT(ink.right, 60);
    EXPECT_GE(ink.top, 25);
    EXPECT_LT(ink.bottom, 35);
    EXPECT_FALSE(ink.entries.empty());
}

// ---- BigFont -----------------------------------------------------------------------------------

TEST_F(OutlineText, BigTextCombinesCoverageWithTheBackgroundBrightness) {
    // Over a mid grey (entry 8, brightness 32) colour 0 writes (32 OR coverage) >> 4: 2..15.
    paint(8);
    drawBigText(5, 100, "Big", 0, 0);
    Ink ink = inkOn(8);
    EXPECT_TRUE(within(ink.entries, 2, 15));
    EXPECT_GT(ink.entries.size(), 2u);
    paint(8);
    drawBigText(5, 100, "Big", 184, 180);
    EXPECT_EQ(inkOn(8).entries, (std::set<int>{180, 184}));
}

TEST_F(OutlineText, BigTextReturnsThePenAndScalesWithTheSize) {
    int32_t one = drawBigText(5, 100, "W", 184, 180) - 5;
    EXPECT_GT(one, 20);
    EXPECT_NEAR(drawBigText(5, 100, "WW", 184, 180) - 5, 2 * one, 1);
    // A character without a glyph does not advance.
    EXPECT_EQ(drawBigText(5, 100, "\x01", 184, 180), 5);
    setBigFontCharSize(24 * 64);
    EXPECT_NEAR(drawBigText(5, 100, "W", 184, 180) - 5, one / 2, 1);
}

TEST_F(OutlineText, BigTextIsClippedToTheFrameNotTheClipRectangle) {
    paint(200);
    Frame.clipLeft = 100;
    Frame.clipRight = 110;
    drawBigText(-10, 30, "Over the edges", 184, 180);
    Ink ink = inkOn(200);
    EXPECT_EQ(ink.left, 0);
    EXPECT_EQ(ink.top, 0);
    EXPECT_GT(ink.right, 110);
}

TEST_F(OutlineText, BigTextStopsOnceAGlyphStartsBeyondTheRightEdge) {
    // The pen is returned as far as the characters were processed.
    int32_t end = drawBigText(300, 100, "WWWWWWWWWW", 184, 180);
    EXPECT_GT(end, 320);
    EXPECT_LT(end, 320 + 2 * 60);
}

// ---- PlainFont ---------------------------------------------------------------------------------

TEST_F(OutlineText, PageTextWritesOnlyTheRamp) {
    const char* text = "Running text on the page, wrapped\tand tabbed, \x03\x05"
                       "dim\x03\x1f"
                       " and bright.\rA new line.\r\rA paragraph.";
    int32_t end = drawPlainTextBox(20, 10, 10, 300, 180, 0, text, 24);
    Ink ink = inkOn(Page);
    EXPECT_TRUE(within(ink.entries, 176, 207));
    EXPECT_GE(ink.left, 20);
    EXPECT_GT(end, 10 + 3 * lineHeight());
}

TEST_F(OutlineText, ParagraphBreaksAddHalfALine) {
    int32_t size = lineHeight(); // 12
    struct Case {
        const char* text;
        int32_t lastBaseline;
    } cases[] = {
        {"Line", 10 + size},
        {"Line\rLine", 10 + 2 * size + 2},
        {"Line\nLine", 10 + 2 * size + 2},
        {"Line\r\rLine", 10 + 2 * size + 2 + size / 2},
        {"Line\r\n\rLine", 10 + 3 * size + 4 + size / 2},
        {"Line ", 10 + size}, // texts ending in a space, a tab or a level escape
        {"Line\t", 10 + size},
        {"Line\x03\x05", 10 + size},
        {"Line\x03", 10 + size},
        {"", 10 + size},
    };
    for (const Case& c : cases)
        EXPECT_EQ(drawPlainTextBox(20, 10, 10, 300, 180, 0, c.text, 24), c.lastBaseline) << c.text;
    // The second line is drawn exactly that far below the first.
    paint(Page);
    drawPlainTextBox(20, 10, 10, 300, 180, 0, "Ij", 24);
    drawPlainTextBox(20, 10 + size + 2 + size / 2, 10, 300, 180, 0, "Ij", 24);
    std::vector<uint8_t> apart = frame();
    paint(Page);
    drawPlainTextBox(20, 10, 10, 300, 180, 0, "Ij\r\rIj", 24);
    EXPECT_EQ(frame(), apart);
}

TEST_F(OutlineText, TrailingSpacesTabsAndEscapesDrawNothing) {
    drawPlainTextBox(20, 10, 10, 300, 180, 0, "Words", 24);
    std::vector<uint8_t> plain = frame();
    for (const char* text : {"Words ", "Words\t", "Words\x03\x05", "Words \x03\x05\t "}) {
        paint(Page);
        drawPlainTextBox(20, 10, 10, 300, 180, 0, text, 24);
        EXPECT_EQ(frame(), plain) << text;
    }
}

TEST_F(OutlineText, LevelEscapesSetTheBrightnessOfWhatFollows) {
    drawPlainTextBox(20, 10, 10, 300, 180, 0,
                     "\x03\x08"
                     "Dim",
                     31);
    Ink dim = inkOn(Page);
    paint(Page);
    drawPlainTextBox(20, 10, 10, 300, 180, 0,
                     "\x03\x1f"
                     "Dim",
                     8);
    Ink bright = inkOn(Page);
    // Level 8 adds at most 255 x 8 / 256 = 7 to the ramp position; level 31 up to 30.
    EXPECT_TRUE(within(dim.entries, 177, 183));
    EXPECT_TRUE(within(bright.entries, 177, 206));
    EXPECT_GT(*bright.entries.rbegin(), 200);
    EXPECT_EQ(dim.left, bright.left);
    EXPECT_EQ(dim.right, bright.right);
}

TEST_F(OutlineText, WrapsAtSpacesAndMovesWholeWords) {
    int32_t first = measurePlainText("Alpha beta");
    int32_t right = 20 + measurePlainText("Alpha beta gam") - 2; // "gamma" does not fit
    int32_t size = lineHeight();
    drawPlainTextBox(20, 10, 10, 20 + first + 1, 180, 0, "Alpha beta", 24);
    drawPlainTextBox(20, 10 + size + 2, 10, right, 180, 0, "gamma", 24);
    std::vector<uint8_t> expected = frame();
    paint(Page);
    EXPECT_EQ(drawPlainTextBox(20, 10, 10, right, 180, 0, "Alpha beta gamma", 24),
              10 + 2 * size + 2);
    EXPECT_EQ(frame(), expected);
    EXPECT_EQ(countPlainTextLines(right - 20, "Alpha beta gamma"), 2);
    EXPECT_EQ(countPlainTextLines(1000, "Alpha beta gamma"), 1);
}

TEST_F(OutlineText, AWordWiderThanTheColumnEndsTheBoxAtTheBandBottom) {
    // The word keeps moving down a line until the baseline passes the band bottom (10 + 100).
    int32_t step = lineHeight() + 2;
    int32_t end = drawPlainTextBox(20, 10, 10, 40, 100, 0, "Short Unbreakablewordhere next", 24);
    EXPECT_GT(end, 110);
    EXPECT_LE(end, 110 + step);
    EXPECT_EQ((end - 10 - lineHeight()) % step, 0);
    // With a scroll offset the returned value includes it.
    int32_t scrolled = drawPlainTextBox(20, 10, 10, 40, 100, -30, "Unbreakablewordhere", 24);
    EXPECT_GT(scrolled, 110);
    EXPECT_LE(scrolled, 110 + step);
    // A huge band ends just as well.
    EXPECT_GT(drawPlainTextBox(20, 10, 10, 40, INT32_MAX, 0, "Unbreakable", 24), 1 << 30);
}

TEST_F(OutlineText, PageTextStaysInsideTheBandAndTheClip) {
    const char* text = "Lines of text that run on and on, well past the band that holds them, "
                       "line after line after line after line after line.";
    Frame.clipLeft = 25;
    Frame.clipRight = 200;
    drawPlainTextBox(10, 10, 40, 300, 30, 0, text, 31);
    Ink ink = inkOn(Page);
    EXPECT_GE(ink.top, 40);
    EXPECT_LT(ink.bottom, 70);
    EXPECT_GE(ink.left, 25);
    EXPECT_LT(ink.right, 200);
    // A line whose baseline lies above the frame is not drawn, not even its descenders.
    resetClip();
    for (int32_t scroll : {-23, -22}) { // the first baseline at -1, then at 0
        paint(Page);
        drawPlainTextBox(10, 10, -100, 300, 400, scroll, "\rSecond", 31);
        std::vector<uint8_t> second = frame();
        paint(Page);
        drawPlainTextBox(10, 10, -100, 300, 400, scroll, "gjpq\rSecond", 31);
        EXPECT_EQ(frame() == second, scroll == -23) << scroll;
    }
}

TEST_F(OutlineText, NeverWritesOutsideTheFrame) {
    const int32_t positions[] = {INT32_MIN, -100000, -30, -1, 0, 1, 319, 100000, INT32_MAX};
    const char* text = "Wm@\t\x03\x0agj_ \rline\r\rpara \x01";
    for (int size : {1, 2, 17}) {
        resizeFrameBuffer(size, size);
        for (int32_t x : positions) {
            for (int32_t y : positions) {
                drawText(x, y, text, 0, 0);
                drawText(x, y, text, 5, 6);
                drawBigText(x, y, text, 0, 0);
                drawBigText(x, y, text, 1, 2);
                drawPlainTextBox(x, y, y, INT32_MAX, INT32_MAX, y, text, 31);
                drawPlainTextBox(x, y, INT32_MIN, x, 50, 0, text, 255);
            }
        }
    }
    resizeFrameBuffer(5, 5);
    Frame.clipLeft = -50;
    Frame.clipRight = 50;
    Frame.clipTop = -50;
    Frame.clipBottom = 50;
    drawText(-3, 10, "WWW", 0, 0);
    drawPlainTextBox(-3, -3, -50, 40, 100, 0, "WWW WWW", 31);
}
