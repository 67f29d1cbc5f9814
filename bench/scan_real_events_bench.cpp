// The drawing scan on the real path: Qt on its xcb platform and the layer's X11 backend on a
// fresh Xvfb, with the drawing tool's event pump plugged in, over an all-white 1000 x 1000
// picture (nothing to draw: the cost is the scan and the event handling at each of its pixel
// positions). Its peer, in the same run: the scan when every position runs the full handling
// (the layer's dispatch and a Qt pass), on a smaller picture since it is that much slower.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWidget>

#include <cstdio>

#include "bench/per_position.h"
#include "common/picture.h"
#include "drawtool/tracing/tracer.h"
#include "platform/qt/platform_event_pump.h"
#include "platform/backend.h"
#include "platform/event_source.h"
#include "platform/pending_events.h"
#include "tests/support/xvfb_display.h"

namespace {

void scanWhitePicture(benchmark::State& run, int side) {
    const common::Picture white(side, side);
    drawtool::DrawToolState state;
    state.speedText = "0";
    for (auto _ : run) {
        run.PauseTiming();
        common::Picture picture = white;
        run.ResumeTiming();
        drawtool::DrawPicture(state, picture, 10, 10);
        benchmark::DoNotOptimize(picture.data());
    }
    bench::countPerPosition(run, double(side) * side);
}

void ScanWithTheToolsEventPump(benchmark::State& run) {
    platform::qt::PlatformEventPump pump;
    scanWhitePicture(run, 1000);
}
BENCHMARK(ScanWithTheToolsEventPump)->Unit(benchmark::kMillisecond);

void ScanWithFullHandlingAtEveryPosition(benchmark::State& run) {
    platform::setPendingEventsHook([] {
        platform::dispatchPlatformEvents();
        QCoreApplication::processEvents();
    });
    scanWhitePicture(run, 100);
    platform::setPendingEventsHook({});
}
BENCHMARK(ScanWithFullHandlingAtEveryPosition)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    testsupport::XvfbDisplay display(1280, 1024);
    platform::openBackend(platform::BackendKind::X11);
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication application(argc, argv);
    // A window of the program's own on the screen, as the drawing tool has.
    QWidget window;
    window.resize(446, 627);
    window.show();
    QCoreApplication::processEvents();

    bench::runAgainstPeer(argc, argv, "ScanWithFullHandlingAtEveryPosition", "ScanWithTheToolsEventPump",
        [](double full, double pump) {
            std::printf("scan with full event handling at every position: %.1f ns per pixel position\n", full);
            std::printf("ratio full/real: %.1f\n", full / pump);
            std::printf("scan with real event handling: %.1f ns per pixel position\n", pump);
        });
    platform::closeBackend();
    return 0;
}
