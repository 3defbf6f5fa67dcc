// Text layout on any text, width, font sizes and box, with each outline font either loaded
// (DejaVu Sans) or standing in as the bitmap font: measuring, wrapping, counting and drawing read
// nothing past the text's terminator and write nothing outside the frame.
#include "fuzz/fuzz_support.h"

#include "base/settings.h"
#include "gfx/framebuffer.h"
#include "text/text.h"

#include <cstring>
#include <memory>

namespace {

const char* const DejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The frame's rows are padded to a multiple of 4; the padding is filled with this and must keep it.
constexpr uint8_t Padding = 0x5A;
constexpr int32_t FrameWidth = 157, FrameHeight = 120;

struct Reader {
    const uint8_t* data;
    size_t size;

    uint32_t take(int bytes) {
        uint32_t v = 0;
        for (int i = 0; i < bytes; i++) {
            uint32_t byte = size ? *data : 0;
            if (size) {
                data++;
                size--;
            }
            v |= byte << (8 * i);
        }
        return v;
    }
    int32_t small() { return static_cast<int16_t>(take(2)); }
    int32_t large() { return static_cast<int32_t>(take(4)); }
};

void useFont(FontSetting& font, bool outline, int32_t size) {
    std::snprintf(font.fileName, sizeof font.fileName, "%s", outline ? DejaVu : "");
    font.size = size;
}

// Opens the fonts again only when the choice changed: opening is the slow part.
void chooseFonts(uint8_t outlines, int32_t textSize, int32_t plainSize, int32_t bigSize) {
    static bool opened = false;
    static uint8_t lastOutlines;
    static int32_t lastSizes[3];
    int32_t sizes[3] = {textSize, plainSize, bigSize};
    if (opened && outlines == lastOutlines && std::memcmp(sizes, lastSizes, sizeof sizes) == 0)
        return;
    useFont(TextFont, outlines & 1, textSize);
    useFont(PlainFont, outlines & 2, plainSize);
    useFont(BigFont, outlines & 4, bigSize);
    initFonts();
    opened = true;
    lastOutlines = outlines;
    std::memcpy(lastSizes, sizes, sizeof sizes);
}

void prepareFrame(uint8_t paper, const uint8_t clip[4]) {
    static bool made = false;
    if (!made) {
        buildPalette();
        completePalette();
        if (!resizeFrameBuffer(FrameWidth, FrameHeight)) std::abort();
        made = true;
    }
    for (int32_t y = 0; y < Frame.height; y++) {
        uint8_t* row = Frame.pixels + static_cast<size_t>(y) * Frame.pitch;
        std::memset(row, paper, static_cast<size_t>(Frame.width));
        std::memset(row + Frame.width, Padding, static_cast<size_t>(Frame.pitch - Frame.width));
    }
    resetClip();
    Frame.clipLeft = clip[0] % FrameWidth;
    Frame.clipRight = Frame.clipLeft + clip[1] % (FrameWidth - Frame.clipLeft + 1);
    Frame.clipTop = clip[2] % FrameHeight;
    Frame.clipBottom = Frame.clipTop + clip[3] % (FrameHeight - Frame.clipTop + 1);
}

bool paddingKept() {
    for (int32_t y = 0; y < Frame.height; y++) {
        const uint8_t* row = Frame.pixels + static_cast<size_t>(y) * Frame.pitch;
        for (int32_t x = Frame.width; x < Frame.pitch; x++)
            if (row[x] != Padding) return false;
    }
    return true;
}

} // namespace

// The input: which fonts are outline fonts (bits 0..2: TextFont, PlainFont, BigFont), their
// sizes (up to 1024 pixels, as the configuration holds them), the wrap width, a position, a text
// box (left, top, band top, right, band height, scroll, level), the page colour and a clip
// rectangle; the rest is the text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Reader in{data, size};
    uint8_t outlines = static_cast<uint8_t>(in.take(1));
    int32_t textSize = static_cast<int32_t>(in.take(2) % 1025);
    int32_t plainSize = static_cast<int32_t>(in.take(4) % (1024 * 64 + 1));
    int32_t bigSize = static_cast<int32_t>(in.take(2) % 1025);
    int32_t width = in.large();
    int32_t x = in.small(), y = in.small();
    int32_t left = in.small(), top = in.small(), bandTop = in.small(), right = in.small();
    int32_t bandHeight = in.large(), scroll = in.large();
    int32_t level = static_cast<int32_t>(in.take(1));
    uint8_t paper = static_cast<uint8_t>(in.take(1));
    uint8_t clip[4];
    for (uint8_t& c : clip) c = static_cast<uint8_t>(in.take(1));

    // The text in a heap block of exactly its size, so that a read past its end is caught.
    std::unique_ptr<char[]> text(new char[in.size + 1]);
    if (in.size) std::memcpy(text.get(), in.data, in.size);
    text[in.size] = 0;

    chooseFonts(outlines, textSize, plainSize, bigSize);
    prepareFrame(paper, clip);

    FUZZ_CHECK(measureBitmapText(text.get()) >= 0);
    measureText(text.get());
    measurePlainText(text.get());
    FUZZ_CHECK(countPlainTextLines(width, text.get()) >= 1);
    drawPlainTextBox(left, top, bandTop, right, bandHeight, scroll, text.get(), level);
    drawText(x, y, text.get(), paper, level);
    drawText(x, y, text.get(), 0, 0);
    drawBigText(x, y, text.get(), paper, level);
    drawBigText(x, y, text.get(), 0, 0);
    drawBitmapTextShadowed(x, y, text.get(), level);
    FUZZ_CHECK(paddingKept());
    return 0;
}
