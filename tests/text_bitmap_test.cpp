// The built-in bitmap font, and every text operation with no outline font configured.
#include "gfx/framebuffer.h"
#include "platform/i_memory.h"
#include "text/fonts.h"
#include "text/text.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr uint8_t Paper = 200;

class BitmapText : public ::testing::Test {
  protected:
    void SetUp() override {
        memoryReset();
        resetFontSettings();
        initFonts();
        useFrame(160, 100);
    }
    void TearDown() override { resetClip(); }

    static void useFrame(int width, int height) {
        resizeFrameBuffer(width, height);
        std::memset(Frame.pixels, Paper, static_cast<size_t>(Frame.pitch) * Frame.height);
    }
    static std::vector<uint8_t> frame() {
        return std::vector<uint8_t>(Frame.pixels, Frame.pixels + Frame.pitch * Frame.height);
    }
    static uint8_t at(int x, int y) { return Frame.pixels[y * Frame.pitch + x]; }
};

// The frame that an expected drawing leaves, made on a clean frame of the same size.
template <typename Draw>
std::vector<uint8_t> frameOf(Draw draw) {
    std::memset(Frame.pixels, Paper, static_cast<size_t>(Frame.pitch) * Frame.height);
    draw();
    std::vector<uint8_t> result(Frame.pixels, Frame.pixels + Frame.pitch * Frame.height);
    std::memset(Frame.pixels, Paper, static_cast<size_t>(Frame.pitch) * Frame.height);
    return result;
}

const unsigned char* cell(char c) {
    return BitmapFont[static_cast<unsigned char>(c) - 32];
}

} // namespace

TEST(BitmapFontData, KeepsTheTwoFixedCells) {
    const unsigned char a[10] = {0xF0, 0x90, 0x90, 0x90, 0xF0, 0x90, 0x90, 0x00, 0x00, 5};
    const unsigned char g[10] = {0x00, 0x00, 0xE0, 0xA0, 0xA0, 0xA0, 0xE0, 0x20, 0xE0, 4};
    EXPECT_EQ(0, std::memcmp(cell('A'), a, 10));
    EXPECT_EQ(0, std::memcmp(cell('g'), g, 10));
}

TEST(BitmapFontData, HasTheFixedWidthsAndNoPixelBeyondThem) {
    const int widths[114] = {2, 2, 4, 6, 5, 6, 4, 2, 3, 3, 6, 4, 2, 3, 2, 6, // 32
                             4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 2, 2, 4, 4, 4, 4, // 48
                             8, 5, 6, 4, 6, 5, 4, 5, 5, 4, 4, 5, 4, 6, 5, 5, // 64
                             5, 5, 5, 5, 3, 5, 5, 6, 6, 5, 5, 4, 6, 4, 4, 6, // 80
                             4, 4, 4, 3, 4, 4, 3, 4, 4, 2, 3, 5, 2, 6, 4, 4, // 96
                             4, 4, 3, 3, 3, 4, 4, 6, 4, 4, 5, 9, 8, 7, 8, 8, // 112
                             7, 9, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4};
    for (int i = 0; i < 114; i++) {
        SCOPED_TRACE(i + 32);
        EXPECT_EQ(BitmapFont[i][9], widths[i]);
        int outside = widths[i] >= 8 ? 0 : 0xFF >> widths[i];
        for (int r = 0; r < 9; r++) EXPECT_EQ(BitmapFont[i][r] & outside, 0) << "row " << r;
        // Every printable cell but the space shows something.
        int ink = 0;
        for (int r = 0; r < 9; r++) ink |= BitmapFont[i][r];
        EXPECT_EQ(ink != 0, i != 0);
    }
}

TEST(BitmapFontData, DigitsAreAllDifferent) {
    for (char a = '0'; a <= '9'; a++)
        for (char b = a + 1; b <= '9'; b++)
            EXPECT_NE(0, std::memcmp(cell(a), cell(b), 9)) << a << b;
}

TEST_F(BitmapText, MeasuresTheWidestLine) {
    struct Case {
        const char* text;
        int32_t width;
    } cases[] = {
        {"", 0},          {"A", 10}, {"A\rBB", 24}, // 2 x max(5, 12)
        {"BB\nA", 24},                              // 10 ends a line too
        {"A\x91", 10},                              // code 145 is drawable but not counted
        {"A\t\x01", 10},                            // control codes add nothing
        {"\x7B\x81", 36},                           // pictograms count: 9 + 9
    };
    for (const Case& c : cases) EXPECT_EQ(measureBitmapText(c.text), c.width) << c.text;
    EXPECT_EQ(measureBitmapText(nullptr), 0);
}

// A text too wide for its room keeps its longest start that fits with "..." after it, its
// trailing blanks dropped.
TEST_F(BitmapText, FitTextShortensWithAnEllipsis) {
    const std::string name = "Commander Jameson at Barnard's Star.sav";
    int32_t whole = measureText(name.c_str());
    for (int32_t width : {whole + 5, whole, whole - 1, whole / 2, 1}) {
        SCOPED_TRACE(std::to_string(width) + " px");
        std::string fitted = fitText(name, width, measureText);
        if (width >= whole) {
            EXPECT_EQ(fitted, name);
            continue;
        }
        ASSERT_GE(fitted.size(), 3u);
        EXPECT_EQ(fitted.substr(fitted.size() - 3), "...");
        std::string start = fitted.substr(0, fitted.size() - 3);
        EXPECT_EQ(name.rfind(start, 0), 0u);
        if (start.empty()) continue; // not even one letter fits
        EXPECT_NE(start.back(), ' ');
        EXPECT_LE(measureText(fitted.c_str()), width);
        // One letter more (with the blanks before it) would not have fitted.
        size_t next = name.find_first_not_of(' ', start.size());
        std::string longer = name.substr(0, next + 1) + "...";
        EXPECT_GT(measureText(longer.c_str()), width);
    }
}

TEST_F(BitmapText, DrawsAGlyphAsTwoByTwoBlocks) {
    EXPECT_EQ(drawBitmapGlyph(10, 20, 'A', 7), 10);
    for (int r = 0; r < 9; r++) {
        for (int k = 0; k < 8; k++) {
            bool set = cell('A')[r] & (0x80 >> k);
            for (int d = 0; d < 4; d++)
                ASSERT_EQ(at(10 + 2 * k + d % 2, 20 + 2 * r + d / 2), set ? 7 : Paper)
                    << "row " << r << " column " << k;
        }
    }
}

TEST_F(BitmapText, GlyphsOutsideTheCodeRangeDrawNothing) {
    std::vector<uint8_t> before = frame();
    EXPECT_EQ(drawBitmapGlyph(10, 10, 31, 7), 0);
    EXPECT_EQ(drawBitmapGlyph(10, 10, 146, 7), 0);
    EXPECT_EQ(drawBitmapGlyph(10, 10, -1, 7), 0);
    EXPECT_EQ(frame(), before);
    EXPECT_EQ(drawBitmapGlyph(10, 10, 145, 7), 8); // the last cell is drawable
    EXPECT_NE(frame(), before);
}

TEST_F(BitmapText, PlacesTabsAndLineBreaks) {
    struct Case {
        const char* text;
        const char* piece; // the last glyph, drawn alone at (x, y)
        int32_t x, y;
    } cases[] = {
        {"AB\tC", "C", 10 + 32, 5}, // the tab goes to the next 32-pixel stop
        {"@@\tC", "C", 10 + 64, 5}, // a tab exactly on a stop moves a full 32
        {"\t\tC", "C", 10 + 64, 5},
        {"AB\rC", "C", 10, 5 + 19}, // a line break returns to the start, 19 lower
        {"AB\nC", "C", 10, 5 + 19},
        {"A\r\nC", "C", 10, 5 + 38},   // each break counts
        {"AB\r\tC", "C", 10 + 32, 24}, // tabs count from the start of the text
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string head(c.text, std::strlen(c.text) - 1);
        std::vector<uint8_t> expected = frameOf([&] {
            drawBitmapText(10, 5, head.c_str(), 9);
            drawBitmapText(c.x, c.y, c.piece, 9);
        });
        EXPECT_EQ(drawBitmapText(10, 5, c.text, 9), c.x + 2 * cell(c.piece[0])[9]);
        EXPECT_EQ(frame(), expected);
    }
}

TEST_F(BitmapText, AdvancesPastGlyphsOffTheFrame) {
    struct Case {
        int32_t x, y;
        const char* text;
        int32_t end;
    } cases[] = {
        {-100, 0, "AAAA", -60},      // left of the frame, still advancing
        {0, -40, "AB", 22},          // above the frame
        {0, 500, "AB", 22},          // below the frame
        {155, 0, "AAAA", 165},       // the first glyph starts inside; the rest are skipped
        {170, 0, "AAAA", 170},       // beyond the right edge nothing advances
        {0, 0, "A\r\r\r\r\r\rB", 0}, // drawing stops at the bottom of the frame
        {0, 0, nullptr, 0},          {7, 0, "", 7},
    };
    for (const Case& c : cases)
        EXPECT_EQ(drawBitmapText(c.x, c.y, c.text, 3), c.end) << c.x << "," << c.y;
}

TEST_F(BitmapText, ShadowsTwoPixelsDownAndRightInBlack) {
    std::vector<uint8_t> expected = frameOf([] {
        drawBitmapText(12, 12, "Hi", 0);
        drawBitmapText(10, 10, "Hi", 11);
    });
    EXPECT_EQ(drawBitmapTextShadowed(10, 10, "Hi", 11), 10 + 2 * (5 + 2));
    EXPECT_EQ(frame(), expected);
}

TEST_F(BitmapText, NeverWritesOutsideTheFrame) {
    const int32_t positions[] = {INT32_MIN, -100000, -15, -1, 0, 1, 99, 159, 100000, INT32_MAX};
    const char* text = "Wm@\x7B\x81\t\x91\rgj_";
    for (int size : {1, 2, 3, 17}) {
        useFrame(size, size);
        for (int32_t x : positions) {
            for (int32_t y : positions) {
                drawBitmapText(x, y, text, 5);
                drawBitmapTextShadowed(x, y, text, 5);
                drawText(x, y, text, 0, 0);
                drawBigText(x, y, text, 1, 2);
                drawPlainTextBox(x, y, y, INT32_MAX, 50, y, text, 31);
            }
        }
    }
    // A clip rectangle reaching beyond the frame does not widen what may be written.
    useFrame(5, 5);
    Frame.clipLeft = -50;
    Frame.clipRight = 50;
    Frame.clipTop = -50;
    Frame.clipBottom = 50;
    Frame.plot = plotClipped;
    drawBitmapTextShadowed(-3, -3, "WWW\rWWW", 5);
}

TEST_F(BitmapText, NoFrameStoreMeansNothingDrawn) {
    resizeFrameBuffer(0, 0);
    EXPECT_EQ(drawBitmapText(3, 3, "AB", 5), 3); // no glyph lies left of a zero-width frame
    drawText(3, 20, "AB", 0, 0);
    EXPECT_EQ(drawPlainTextBox(3, 3, 3, 50, 50, 0, "AB", 31), 15);
}

TEST_F(BitmapText, WithoutOutlineFontsFreeTypeIsNeverStarted) {
    EXPECT_EQ(FontLibrary, nullptr);
    EXPECT_TRUE(memoryRecord().messageBoxes.empty());
    EXPECT_EQ(measureText("A\rBB"), 24);
    EXPECT_EQ(measurePlainText("A\rBB"), 24);
    EXPECT_EQ(FontLibrary, nullptr);
}

TEST_F(BitmapText, OutlineOperationsFallBackToShadowedBitmapText) {
    struct Case {
        const char* name;
        void (*draw)();
        void (*expected)();
    } cases[] = {
        {"drawText, colour 0 drawn in 15", [] { drawText(10, 40, "Ab", 0, 0); },
         [] { drawBitmapTextShadowed(10, 24, "Ab", 15); }},
        {"drawText keeps other colours", [] { drawText(10, 40, "Ab", 122, 6); },
         [] { drawBitmapTextShadowed(10, 24, "Ab", 122); }},
        {"drawBigText, always 15", [] { drawBigText(10, 40, "Ab", 184, 180); },
         [] { drawBitmapTextShadowed(10, 24, "Ab", 15); }},
        {"drawPlainTextBox, light", [] { drawPlainTextBox(10, 30, 30, 150, 60, 0, "Ab", 24); },
         [] { drawBitmapTextShadowed(10, 30 + 12 - 16, "Ab", 15); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> expected = frameOf(c.expected);
        c.draw();
        EXPECT_EQ(frame(), expected);
        std::memset(Frame.pixels, Paper, static_cast<size_t>(Frame.pitch) * Frame.height);
    }
    EXPECT_EQ(drawBigText(10, 40, "Ab", 184, 180), 10 + 2 * (5 + 4));
    EXPECT_EQ(drawPlainTextBox(10, 30, 30, 150, 60, 0, "Ab", 24), 30 + 12);
}

TEST_F(BitmapText, CountsLinesWithQuarterSizeAdvances) {
    // With no PlainFont every character advances a quarter of 12 pixels: 3 pixels.
    struct Case {
        int32_t width;
        const char* text;
        int32_t lines;
    } cases[] = {
        {12, "abcd", 1},         {11, "abcd", 2}, // no space: the break falls before the character
        {18, "ab cdefgh ij", 3}, // breaks at spaces, the spaces leading a line skipped
        {12, "a\rb", 2},         {12, "a\r\rb", 3}, // a paragraph break counts twice
        {12, "a\r\r\rb", 4},     {12, "a\n\rb\n", 4},
        {87, "\ta", 1},                        // the first tab stop is 7 sizes (84 pixels) in
        {86, "\ta", 2},          {0, "ab", 3}, // a break before every character
        {-5, "ab", 3},           {12, "", 1},
        {6, "ab ", 2},           {12, "abcd    ", 2}, // spaces to the end: an empty last line
    };
    for (const Case& c : cases)
        EXPECT_EQ(countPlainTextLines(c.width, c.text), c.lines) << c.width << " " << c.text;
    EXPECT_EQ(countPlainTextLines(12, nullptr), 1);
}
