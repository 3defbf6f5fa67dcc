// Speed of the drawing primitives on a 640 x 480 frame: spans, lines, patterned lines, shaded and
// filled discs, intensity blits, and the rotation with projection of the 3-D pictures.
#include "gfx/framebuffer.h"
#include "gfx/primitives.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <vector>

namespace {

// Every benchmark starts on the same 640 × 480 frame: the palette is built, then completed, and
// the whole frame is filled with colour 127.
void useScreen() {
    resizeFrameBuffer(640, 480);
    buildPalette();
    completePalette();
    fillRect(0, 0, Frame.width, Frame.height, 127);
}

// Fixed pseudo-random segments, most of them inside the frame, some crossing its edges.
struct Segment {
    int32_t x0, y0, x1, y1;
};

// A linear congruential generator (seed 12345, multiplier 1103515245, increment 12345) drops its
// low 8 bits and gives a value from low up to high − 1. x runs from −100 to 739 and y from −100 to
// 579, so about a quarter of the coordinates fall outside the frame.
std::vector<Segment> segments() {
    std::vector<Segment> list;
    uint32_t seed = 12345;
    auto next = [&seed](int32_t low, int32_t high) {
        seed = seed * 1103515245u + 12345u;
        return low + static_cast<int32_t>((seed >> 8) % static_cast<uint32_t>(high - low));
    };
    // The seed is fixed, so every call returns the same 1,000 segments.
    for (int i = 0; i < 1000; i++)
        list.push_back({next(-100, 740), next(-100, 580), next(-100, 740), next(-100, 580)});
    return list;
}

void BM_FillSpans(benchmark::State& state) {
    useScreen();
    for (auto _ : state) {
        // Each span starts 10 pixels left of the frame and reaches past its right edge, so
        // clipping is timed on both sides. The colour changes with the row.
        for (int32_t y = 0; y < 480; y++) fillSpan(-10, y, 660, y & 0xFF);
        benchmark::ClobberMemory();
    }
    // One item is one row's span.
    state.SetItemsProcessed(state.iterations() * 480);
    state.SetLabel("spans of a whole frame");
}
BENCHMARK(BM_FillSpans);

void BM_Lines(benchmark::State& state) {
    useScreen();
    std::vector<Segment> list = segments();
    for (auto _ : state) {
        for (const Segment& s : list) drawLine(s.x0, s.y0, s.x1, s.y1, 124);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(list.size()));
}
BENCHMARK(BM_Lines);

void BM_PatternLines(benchmark::State& state) {
    useScreen();
    std::vector<Segment> list = segments();
    for (auto _ : state) {
        for (const Segment& s : list) drawPatternLine(s.x0, s.y0, s.x1, s.y1, 0x9999, 126);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(list.size()));
}
BENCHMARK(BM_PatternLines);

// A segment from far outside the frame costs no more than one from its border.
void BM_LongLines(benchmark::State& state) {
    useScreen();
    for (auto _ : state) {
        // The end points lie near the int32 limits, so any clipping that walks the whole length
        // would show up here.
        drawLine(-2000000000, -1000000000, 2000000000, 1000000007, 124);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_LongLines);

void BM_ShadedDisc(benchmark::State& state) {
    useScreen();
    // Radii 5, 50 and 500; a disc of radius 500 overflows the frame on every side. The centre sits
    // off the pixel grid.
    double r = static_cast<double>(state.range(0));
    for (auto _ : state) {
        drawShadedDisc(320.3, 240.7, r, 176, 16);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ShadedDisc)->Arg(5)->Arg(50)->Arg(500);

void BM_FillDisc(benchmark::State& state) {
    useScreen();
    int32_t r = static_cast<int32_t>(state.range(0));
    for (auto _ : state) {
        fillDisc(320, 240, r, 124);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FillDisc)->Arg(6)->Arg(50)->Arg(500);

void BM_Circle(benchmark::State& state) {
    useScreen();
    int32_t r = static_cast<int32_t>(state.range(0));
    for (auto _ : state) {
        drawCircle(320, 240, r, 124);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Circle)->Arg(50)->Arg(200);

std::vector<uint8_t> icon(int32_t side) {
    std::vector<uint8_t> image(static_cast<size_t>(side) * side);
    // i × 37 wraps in a byte, giving a varied pattern: i = 7 gives 259, stored as 3.
    for (size_t i = 0; i < image.size(); i++) image[i] = static_cast<uint8_t>(i * 37);
    return image;
}

void BM_Blit48(benchmark::State& state) {
    useScreen();
    std::vector<uint8_t> image = icon(48);
    for (auto _ : state) {
        // At y = 420, a 48-row image ends at row 467, inside the 480-row frame.
        blitIntensity(100, 420, 48, 48, image.data(), 3);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Blit48);

void BM_Blit32In(benchmark::State& state) {
    useScreen();
    std::vector<uint8_t> image = icon(32);
    for (auto _ : state) {
        blitIntensityIn(40, 20, 32, 32, 28, 9, 612, 427, image.data(), 2);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Blit32In);

void BM_RotateAndProject(benchmark::State& state) {
    useScreen();
    View3D = ViewTransform{-90, 180, 90, {0, 0, 0}, 2000.0};
    const int32_t origin[3] = {0, 0, 0};
    int32_t point[3] = {120, -340, 560};
    for (auto _ : state) {
        int32_t out[3], sx, sy;
        // x steps by 7 and wraps into 0..1023, so each pass projects a different point. For
        // example, 1022 + 7 = 1029 becomes 5.
        point[0] = (point[0] + 7) & 1023;
        rotatePoint(point, out, origin);
        // Both the projection's result and sx are kept, so neither call is dropped as unused.
        benchmark::DoNotOptimize(projectPoint(out[0], out[1], out[2], &sx, &sy));
        benchmark::DoNotOptimize(sx);
    }
}
BENCHMARK(BM_RotateAndProject);

} // namespace
