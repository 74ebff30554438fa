// The band painters against the cheapest thing that touches every pixel of
// the same surface: one QImage::fill. Compare BM_Ramp* and BM_Clear with
// BM_Fill from the same run.
#include "paint/Bands.h"

#include <QImage>

#include <benchmark/benchmark.h>

namespace {

using namespace zorvel;

// The client area in logical pixels, and the window's width with its frame.
constexpr QSize kSurfaceSize(543, 441);
constexpr float kWindowWidthTwips = 8235.0f;
constexpr QRgb kBack = 0xFF'C0'C0'C0;
constexpr QRgb kFavourite = 0xFF'C8'64'1E;
constexpr ColourSwitches kYellow{1, 1, 0};

QImage makeSurface(qreal dpr) {
    QImage surface(kSurfaceSize * dpr, QImage::Format_RGB32);
    surface.setDevicePixelRatio(dpr);
    surface.fill(kBack);
    return surface;
}

void fill(benchmark::State &state, qreal dpr) {
    QImage surface = makeSurface(dpr);
    for (auto _ : state) {
        surface.fill(kFavourite);
        benchmark::DoNotOptimize(surface.bits());
        benchmark::ClobberMemory();
    }
}

void ramp(benchmark::State &state, qreal dpr, std::int16_t style) {
    QImage surface = makeSurface(dpr);
    for (auto _ : state) {
        paintParticipantBands(surface, kWindowWidthTwips, style, kYellow, kFavourite);
        benchmark::DoNotOptimize(surface.bits());
        benchmark::ClobberMemory();
    }
}

void clear(benchmark::State &state, qreal dpr) {
    QImage surface = makeSurface(dpr);
    for (auto _ : state) {
        clearBands(surface, kWindowWidthTwips, kBack);
        benchmark::DoNotOptimize(surface.bits());
        benchmark::ClobberMemory();
    }
}

void BM_Fill(benchmark::State &state) {
    fill(state, 1.0);
}
void BM_RampVertical(benchmark::State &state) {
    ramp(state, 1.0, kStyleVerticalRamp);
}
void BM_RampHorizontal(benchmark::State &state) {
    ramp(state, 1.0, kStyleHorizontalRamp);
}
void BM_Clear(benchmark::State &state) {
    clear(state, 1.0);
}

void BM_Fill_Dpr2(benchmark::State &state) {
    fill(state, 2.0);
}
void BM_RampVertical_Dpr2(benchmark::State &state) {
    ramp(state, 2.0, kStyleVerticalRamp);
}
void BM_RampHorizontal_Dpr2(benchmark::State &state) {
    ramp(state, 2.0, kStyleHorizontalRamp);
}
void BM_Clear_Dpr2(benchmark::State &state) {
    clear(state, 2.0);
}

} // namespace

BENCHMARK(BM_Fill);
BENCHMARK(BM_RampVertical);
BENCHMARK(BM_RampHorizontal);
BENCHMARK(BM_Clear);
BENCHMARK(BM_Fill_Dpr2);
BENCHMARK(BM_RampVertical_Dpr2);
BENCHMARK(BM_RampHorizontal_Dpr2);
BENCHMARK(BM_Clear_Dpr2);

BENCHMARK_MAIN();
