// Opening the configured outline fonts: the error boxes, the bitmap fallback with its sizes, the
// lookup in the system's font folders, and fonts that FreeType renders one bit per pixel.
#include "gfx/framebuffer.h"
#include "platform/i_memory.h"
#include "text/fonts.h"
#include "text/text.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>

namespace {

const char* const DejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// An 8 x 8 bitmap font in the BDF text format with one glyph: a hollow box for 'A'.
const char* const BoxFont = "STARTFONT 2.1\n"
                            "FONT -orbwick-box-medium-r-normal--8-80-75-75-c-80-iso10646-1\n"
                            "SIZE 8 75 75\nFONTBOUNDINGBOX 8 8 0 0\n"
                            "STARTPROPERTIES 4\nFONT_ASCENT 8\nFONT_DESCENT 0\n"
                            "CHARSET_REGISTRY \"ISO10646\"\nCHARSET_ENCODING \"1\"\nENDPROPERTIES\n"
                            "CHARS 1\nSTARTCHAR A\nENCODING 65\nSWIDTH 500 0\nDWIDTH 9 0\n"
                            "BBX 8 8 0 0\nBITMAP\nFF\n81\n81\n81\n81\n81\n81\nFF\nENDCHAR\n"
                            "ENDFONT\n";

class FontOpening : public ::testing::Test {
  protected:
    void SetUp() override {
        memoryReset();
        resetFontSettings();
        char pattern[] = "/tmp/orbwick-fonts-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
    }
    void TearDown() override {
        resetFontSettings();
        initFonts();
        std::string command = "rm -rf '" + folder + "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
    }

    std::string file(const char* name, const char* contents) {
        std::string path = folder + "/" + name;
        FILE* f = std::fopen(path.c_str(), "wb");
        if (f) {
            std::fputs(contents, f);
            std::fclose(f);
        }
        return path;
    }

    static void configure(FontSetting& font, const std::string& name, int32_t size) {
        std::snprintf(font.fileName, sizeof font.fileName, "%s", name.c_str());
        font.size = size;
    }

    std::string folder;
};

} // namespace

TEST_F(FontOpening, ReportsEveryFontThatCannotBeUsedAndFallsBack) {
    std::string text = file("notes.ttf", "This is not a font.\n");
    std::string empty = file("empty.ttf", "");
    configure(TextFont, "no-such-font-anywhere.ttf", 20);
    configure(PlainFont, text, 900);
    configure(BigFont, empty, 60);
    initFonts();
    const MemoryRecord& record = memoryRecord();
    ASSERT_EQ(record.messageBoxes.size(), 3u);
    EXPECT_EQ(record.messageBoxes[0],
              "Unable to find TextFont 'no-such-font-anywhere.ttf'\n\nUsing default font");
    EXPECT_EQ(record.messageBoxes[1],
              "Font format for PlainFont '" + text + "' is not supported\n\nUsing default font");
    EXPECT_EQ(record.messageBoxes[2],
              "Font format for BigFont '" + empty + "' is not supported\n\nUsing default font");
    for (const std::string& caption : record.captions) EXPECT_EQ(caption, "Vantor Orbwick Error");
    // Not loaded: the names are empty and the sizes those after a failure.
    EXPECT_STREQ(TextFont.fileName, "");
    EXPECT_STREQ(PlainFont.fileName, "");
    EXPECT_STREQ(BigFont.fileName, "");
    EXPECT_EQ(TextFont.size, 8);
    EXPECT_EQ(PlainFont.size, 512);
    EXPECT_EQ(BigFont.size, 8);
    // And the text is the bitmap font's.
    EXPECT_EQ(measureText("A\rBB"), 24);
    EXPECT_EQ(measurePlainText("AB"), 22);
}

TEST_F(FontOpening, OpensAFontByPathAndKeepsItsSettings) {
    configure(TextFont, DejaVu, 20);
    configure(PlainFont, DejaVu, 900);
    initFonts();
    EXPECT_TRUE(memoryRecord().messageBoxes.empty());
    EXPECT_STREQ(TextFont.fileName, DejaVu);
    EXPECT_STREQ(PlainFont.fileName, DejaVu);
    EXPECT_EQ(TextFont.size, 20);
    EXPECT_EQ(PlainFont.size, 900);
    EXPECT_NE(TextFace, nullptr);
    EXPECT_NE(PlainFace, nullptr);
    EXPECT_EQ(BigFace, nullptr); // not configured
    EXPECT_NE(measureText("AB"), measureBitmapText("AB"));
}

TEST_F(FontOpening, FindsABareFileNameInTheFontFolders) {
    ASSERT_EQ(platformFindFirst("DejaVuSans.ttf"), PathMissing); // not beside the program
    configure(BigFont, "DejaVuSans.ttf", 30);
    initFonts();
    EXPECT_TRUE(memoryRecord().messageBoxes.empty());
    EXPECT_STREQ(BigFont.fileName, "DejaVuSans.ttf");
    EXPECT_NE(BigFace, nullptr);
}

// The configured name is not beside the program; the file of that name in the font folders is
// no font. The first error was "not found", so that is what the box says, not the retry's format.
TEST_F(FontOpening, AFailedRetryInTheFontFoldersSaysTheFontWasNotFound) {
    const char* name = "orbwick-not-a-font.ttf";
    ASSERT_EQ(platformFindFirst(name), PathMissing);
    const char* before = std::getenv("XDG_DATA_HOME");
    std::string saved = before ? before : "";
    ASSERT_EQ(mkdir((folder + "/fonts").c_str(), 0700), 0);
    file((std::string("fonts/") + name).c_str(), "This is not a font.\n");
    setenv("XDG_DATA_HOME", folder.c_str(), 1);
    configure(TextFont, name, 20);
    initFonts();
    if (before)
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    ASSERT_EQ(memoryRecord().messageBoxes.size(), 1u);
    EXPECT_EQ(memoryRecord().messageBoxes[0],
              "Unable to find TextFont 'orbwick-not-a-font.ttf'\n\nUsing default font");
    EXPECT_STREQ(TextFont.fileName, "");
    EXPECT_EQ(TextFont.size, 8);
}

TEST_F(FontOpening, ReadsPathsWrittenWithBackslashes) {
    std::string path = DejaVu;
    for (char& c : path)
        if (c == '/') c = '\\';
    configure(TextFont, path, 18);
    initFonts();
    EXPECT_TRUE(memoryRecord().messageBoxes.empty());
    EXPECT_NE(TextFace, nullptr);
}

TEST_F(FontOpening, DoesNotSearchTheFontFoldersForANameWithAFolder) {
    configure(TextFont, "nowhere\\DejaVuSans.ttf", 18);
    initFonts();
    ASSERT_EQ(memoryRecord().messageBoxes.size(), 1u);
    EXPECT_EQ(memoryRecord().messageBoxes[0],
              "Unable to find TextFont 'nowhere\\DejaVuSans.ttf'\n\nUsing default font");
    EXPECT_EQ(TextFace, nullptr);
}

TEST_F(FontOpening, ARefusedSizeUnloadsTheFontSilently) {
    configure(TextFont, DejaVu, 100000);                     // far beyond what FreeType sizes
    configure(PlainFont, file("box.bdf", BoxFont), 12 * 64); // the box font has only 8 pixels
    initFonts();
    EXPECT_TRUE(memoryRecord().messageBoxes.empty());
    EXPECT_STREQ(TextFont.fileName, "");
    EXPECT_STREQ(PlainFont.fileName, "");
    EXPECT_EQ(TextFont.size, 8);
    EXPECT_EQ(PlainFont.size, 512);
}

TEST_F(FontOpening, ReopeningStartsAfresh) {
    configure(TextFont, DejaVu, 18);
    initFonts();
    int32_t at18 = measureText("Wide words");
    TextFont.size = 36;
    initFonts(); // the cache of the first opening is gone
    EXPECT_GT(measureText("Wide words"), at18 * 3 / 2);
    resetFontSettings();
    initFonts();
    EXPECT_EQ(FontLibrary, nullptr);
    EXPECT_EQ(TextFace, nullptr);
}

// FreeType gives bitmap fonts one bit per pixel; they are drawn as full coverage.
TEST_F(FontOpening, DrawsOneBitPerPixelFonts) {
    configure(TextFont, file("box.bdf", BoxFont), 8);
    initFonts();
    ASSERT_NE(TextFace, nullptr);
    resizeFrameBuffer(20, 12);
    std::memset(Frame.pixels, 100, static_cast<size_t>(Frame.pitch) * Frame.height);
    drawText(2, 10, "AA", 40, 41);
    // The box's top row is 8 rows above the baseline; the second box follows 9 pixels on.
    for (int y = 0; y < 12; y++) {
        for (int x = 0; x < 20; x++) {
            int bx = x < 11 ? x - 2 : x - 11, by = y - 2;
            bool inside = bx >= 0 && bx < 8 && by >= 0 && by < 8;
            bool edge = inside && (bx == 0 || bx == 7 || by == 0 || by == 7);
            EXPECT_EQ(Frame.pixels[y * Frame.pitch + x], edge ? 40 : 100) << x << "," << y;
        }
    }
    EXPECT_EQ(measureText("AA"), 18);
}
