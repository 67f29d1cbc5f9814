// The drawing scan at speed 0 into the memory desktop's counting mouse, on a 1920x1080 picture
// with about 10,000 dark pixels, the pending-events pump included at every position: the cost
// per pixel position, beside its peer, a bare column-major pass that only judges each pixel.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "bench/per_position.h"
#include "common/picture.h"
#include "drawtool/preparation/preparation.h"
#include "drawtool/tracing/tracer.h"
#include "memory/memory_input.h"
#include "platform/backend.h"
#include "platform/pending_events.h"

namespace {
constexpr int kWidth = 1920, kHeight = 1080;
constexpr double kPositions = double(kWidth) * kHeight;

// 50 horizontal and 50 vertical bars of 100 pixels: 10,000 dark pixels minus the crossings.
common::Picture scatteredLines() {
    common::Picture picture(kWidth, kHeight);
    for (int i = 0; i < 50; ++i) {
        const int x = 20 + i * 37, y = 15 + i * 20;
        for (int k = 0; k < 100; ++k) {
            picture.setPixel(x + k / 2, y, common::kBlack);
            picture.setPixel((x * 7) % (kWidth - 10), (y * 3 + k) % kHeight, common::kBlack);
        }
    }
    return picture;
}

void perPosition(benchmark::State& run) { bench::countPerPosition(run, kPositions); }

void DrawPictureScan(benchmark::State& run) {
    platform::openBackend(platform::BackendKind::Memory);
    platform::setPendingEventsHook(nullptr);  // the default pump: the layer's own events
    platform::memory::setKeepInputEvents(false);
    const common::Picture source = scatteredLines();
    drawtool::DrawToolState state;
    state.speedText = "0";
    state.startPoint = {1, 1};
    for (auto _ : run) {
        run.PauseTiming();
        common::Picture picture = source;
        run.ResumeTiming();
        drawtool::DrawPicture(state, picture, 1, 1);
        benchmark::DoNotOptimize(picture.data());
    }
    run.counters["strokes"] = state.strokeCount;
    perPosition(run);
}
BENCHMARK(DrawPictureScan)->Unit(benchmark::kMillisecond);

void BareColumnMajorPass(benchmark::State& run) {
    const common::Picture picture = scatteredLines();
    drawtool::DrawToolState state;
    for (auto _ : run) {
        int dark = 0;
        for (int x = 0; x < kWidth; ++x)
            for (int y = 0; y < kHeight; ++y) dark += drawtool::IsDark(state, picture.pixel(x, y));
        benchmark::DoNotOptimize(dark);
    }
    perPosition(run);
}
BENCHMARK(BareColumnMajorPass)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    bench::runAgainstPeer(argc, argv, "DrawPictureScan", "BareColumnMajorPass", [](double scan, double bare) {
        std::printf("DrawPicture scan: %.2f ns per pixel position\n", scan);
        std::printf("bare column-major pass: %.2f ns per pixel position\n", bare);
        std::printf("ratio scan/bare: %.2f\n", scan / bare);
    });
    return 0;
}
