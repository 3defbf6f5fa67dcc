// Speed of the lettering: bitmap text, cached TextFont text, a page of PlainFont text and
// uncached BigFont titles, on a 640 x 480 frame with DejaVu Sans as every outline font.
#include "gfx/framebuffer.h"
#include "platform/i_memory.h"
#include "text/text.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Its strlen is the glyph count that the per-glyph benchmarks report for each call, with digits,
// quotes, commas and parentheses mixed into the words.
const char* const Line = "Sector 12,-4: Type 'G' yellow star, 5.32 light years (in range)";

// The font file names are written after resetFontSettings and before initFonts, so that initFonts
// loads the chosen outline file for all three settings.
void prepare(bool outlineFonts) {
    memoryReset();
    buildPalette();
    completePalette();
    resizeFrameBuffer(640, 480);
    // Fills pitch times height bytes, so the padding past the visible width is set as well.
    std::memset(Frame.pixels, 176, static_cast<size_t>(Frame.pitch) * Frame.height);
    resetFontSettings();
    if (outlineFonts) {
        for (FontSetting* font : {&TextFont, &PlainFont, &BigFont})
            std::snprintf(font->fileName, sizeof font->fileName, "%s",
                          "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    }
    initFonts();
}

// About 2000 characters of page text: paragraphs, tabbed columns and level escapes.
std::string pageText() {
    std::string page;
    // Whole blocks are appended until the text reaches 2000 bytes, so the page can end up to one
    // block longer than that.
    while (page.size() < 2000) {
        // Byte 3 with the byte after it is a level escape, which sets the level of the text that
        // follows.
        page += "\x03\x1f"
                "Trade and system information\r\r\x03\x18";
        page += "The system lies in a sparse region of the galaxy. Its main world is a rocky "
                "planet with a thin atmosphere, settled by miners and traders who ship ore "
                "to the core systems.\r\r";
        page += "Grain\t12.5\t+3.1\rMachinery\t88.0\t-1.2\rMedicines\t140.2\t+0.4\r\r";
    }
    return page;
}

// Reports iterations times the count per call, so the rate comes out per glyph; for the page this
// count also includes escape and carriage-return bytes.
void setGlyphCount(benchmark::State& state, size_t perIteration) {
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * perIteration));
}

} // namespace

static void BitmapTextPerGlyph(benchmark::State& state) {
    prepare(false);
    for (auto _ : state) benchmark::DoNotOptimize(drawBitmapText(4, 200, Line, 15));
    setGlyphCount(state, std::strlen(Line));
}
BENCHMARK(BitmapTextPerGlyph);

static void OutlineTextPerGlyphCached(benchmark::State& state) {
    prepare(true);
    // This draw sits outside the timed loop, so the loop measures only the cached path.
    drawText(4, 200, Line, 0, 0); // fills the cache
    for (auto _ : state) {
        drawText(4, 200, Line, 0, 0);
        // drawText returns no value, so this makes its writes to the frame count as observable.
        benchmark::ClobberMemory();
    }
    setGlyphCount(state, std::strlen(Line));
}
BENCHMARK(OutlineTextPerGlyphCached);

static void PlainTextPage(benchmark::State& state) {
    prepare(true);
    std::string page = pageText();
    for (auto _ : state)
        benchmark::DoNotOptimize(drawPlainTextBox(28, 9, 9, 612, 418, 0, page.c_str(), 31));
    setGlyphCount(state, page.size());
}
BENCHMARK(PlainTextPage);

static void BigTextPerGlyph(benchmark::State& state) {
    prepare(true);
    const char* title = "Vantor Orbwick";
    for (auto _ : state) benchmark::DoNotOptimize(drawBigText(10, 300, title, 184, 180));
    setGlyphCount(state, std::strlen(title));
}
BENCHMARK(BigTextPerGlyph);
