// Line mode against the pixel walk on a real browser canvas, in the same run: Chromium on a fresh
// Xvfb under openbox shows a local page whose canvas joins successive pointermove events with
// lines (one pointermove handler, no coalesced events, as game pages are written). Real
// pictures (a logo, a line drawing, a photograph at 镂空 and 细化) are drawn with the pixel walk
// at speeds 0 to 3 (and slower ones while none of those reaches the goal) and with line mode, at
// a quiet load and with the machine kept busy; the page posts its dark pixels to a loopback
// server. For each drawing: the time, recall and precision pixel-exact and within 1 px, and the
// stray lines (groups of 4 or more drawn pixels farther than 2 px from the picture). Also the
// frame floor: the frames line mode waits times the frame time. The last line gives line mode
// on the line drawing at a quiet load.
//
//     line_mode_browser_bench [pictures folder]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "drawtool/line_mode/line_drawing.h"
#include "drawtool/line_mode/line_plan.h"
#include "drawtool/preparation/preparation.h"
#include "drawtool/tracing/tracer.h"
#include "platform/backend.h"
#include "tests/support/browser_canvas.h"
#include "tests/support/busy_machine.h"
#include "tests/support/canvas_fidelity.h"
#include "tests/support/halved_picture.h"
#include "tests/support/window_manager.h"
#include "tests/support/xvfb_display.h"

namespace {
using Clock = std::chrono::steady_clock;

constexpr int kCanvasWidth = 400, kCanvasHeight = 300;
constexpr int kRegionLeft = 20, kRegionTop = 20;  // where the picture's top-left pixel lies
constexpr double kFidelityGoal = 99.5;           // within 1 px, both ways, and no stray line

struct Result {
    double seconds = 0;
    testsupport::CanvasFidelity fidelity;
    bool faithful() const {
        return fidelity.recallWithin1() >= kFidelityGoal && fidelity.precisionWithin1() >= kFidelityGoal &&
               fidelity.strayLines == 0;
    }
};

struct Subject {
    std::string name;
    common::Picture picture;
};

Subject prepared(const std::string& folder, const std::string& file, const std::string& name, bool hollow,
                 bool thin, bool halve) {
    drawtool::DrawToolState state;
    state.picturePath = folder + "/" + file;
    state.hollow = hollow;
    state.thin = thin;
    common::Picture picture;
    drawtool::LoadPicture(state, picture);
    if (picture.empty()) throw std::runtime_error("cannot read " + state.picturePath);
    if (halve) picture = testsupport::Halved(picture);
    drawtool::PreparePicture(state, picture);  // black and white, 镂空 and 细化 as chosen
    return {name, picture};
}

Result draw(testsupport::BrowserCanvas& canvas, const common::Picture& picture, drawtool::DrawToolState& state) {
    canvas.clear();
    const platform::Point origin = canvas.screenPoint(kRegionLeft, kRegionTop);
    const drawtool::PixelMask meant = drawtool::PixelsToPaint(state, picture, origin.x, origin.y);
    common::Picture working = picture;
    const auto start = Clock::now();
    drawtool::DrawPicture(state, working, origin.x, origin.y);
    Result result;
    result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const testsupport::CanvasReport report = canvas.settled(state.strokeCount);
    testsupport::Grid wanted(kCanvasWidth, kCanvasHeight), painted(kCanvasWidth, kCanvasHeight);
    for (int y = 0; y < kCanvasHeight; ++y)
        for (int x = 0; x < kCanvasWidth; ++x) {
            if (meant.at(x - kRegionLeft, y - kRegionTop)) wanted.mark(x, y);
            if (report.dark.count(y * kCanvasWidth + x)) painted.mark(x, y);
        }
    result.fidelity = testsupport::MeasureCanvas(wanted, painted);
    return result;
}

void print(const std::string& what, const Result& r) {
    const testsupport::CanvasFidelity& f = r.fidelity;
    std::printf("  %-26s %6.2f s  exact %6.2f%% / %6.2f%%  within 1 px %6.2f%% / %6.2f%%  stray %d (%ld px)%s\n",
                what.c_str(), r.seconds, f.recall(), f.precision(), f.recallWithin1(), f.precisionWithin1(),
                f.strayLines, f.strayPixels, r.faithful() ? "" : "  (below the goal)");
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string folder = argc > 1 ? argv[1] : ZORVEX_BENCH_PICTURES;
    testsupport::XvfbDisplay display(1280, 800);
    testsupport::WindowManager windowManager;
    platform::openBackend(platform::BackendKind::X11);
    int status = 0;
    try {
        const std::vector<Subject> subjects = {
            prepared(folder, "logo.jpg", "logo (镂空)", true, false, false),
            prepared(folder, "fish.jpg", "line drawing (镂空)", true, false, false),
            prepared(folder, "house.jpg", "photograph (镂空 细化)", true, true, true),
        };
        testsupport::BrowserCanvas canvas(kCanvasWidth, kCanvasHeight);
        const int frameMilliseconds = 16;
        std::printf("recall / precision, pixel-exact and within 1 px; the goal: %.1f%% within 1 px and no stray line\n",
                    kFidelityGoal);
        Result lineDrawing;
        double lineSeconds = 0, pixelSeconds = 0, floorSeconds = 0;
        for (const Subject& subject : subjects) {
            drawtool::DrawToolState state;
            const platform::Point origin = canvas.screenPoint(kRegionLeft, kRegionTop);
            const drawtool::PixelMask meant = drawtool::PixelsToPaint(state, subject.picture, origin.x, origin.y);
            std::printf("%s: %d x %d, %lld dark pixels\n", subject.name.c_str(), subject.picture.width(),
                        subject.picture.height(), static_cast<long long>(meant.count()));

            // The pixel walk, fastest first, until a speed reaches the goal.
            const int speeds[] = {0, 1, 2, 3, 6, 10, 17};
            bool found = false;
            Result peer;
            for (int speed : speeds) {
                if (found && speed > 3) break;
                state.lineMode = false;
                state.speedText = std::to_string(speed);
                const Result r = draw(canvas, subject.picture, state);
                print("pixel walk, speed " + std::to_string(speed), r);
                if (r.faithful() && !found) {
                    found = true;
                    peer = r;
                }
                if (!found) peer = r;  // the slowest tried stands in when none reaches the goal
            }
            if (!found) std::printf("  no pixel speed tried reaches the goal: the slowest stands in\n");

            state.lineMode = true;
            state.frameMilliseconds = frameMilliseconds;
            const auto planStart = Clock::now();
            const drawtool::LinePlan plan = drawtool::PlanLineStrokes(meant);
            const double planSeconds = std::chrono::duration<double>(Clock::now() - planStart).count();
            const Result lines = draw(canvas, subject.picture, state);
            print("line mode", lines);
            Result busy;
            {
                testsupport::BusyMachine machine(1);  // one more busy process
                busy = draw(canvas, subject.picture, state);
            }
            print("line mode, machine busy", busy);
            long vertices = 0;
            for (const drawtool::LineStroke& stroke : plan.strokes) vertices += static_cast<long>(stroke.vertices.size());
            const double floor = plan.frames() * frameMilliseconds / 1000.0;
            std::printf("  line mode: %zu strokes, %ld positions, %lld frames waited; plan %.2f s; frame floor %.2f s, "
                        "drawing %.2fx of it; %.1fx faster than the pixel walk's peer\n",
                        plan.strokes.size(), vertices, static_cast<long long>(plan.frames()), planSeconds, floor,
                        lines.seconds / std::max(floor, 0.001), peer.seconds / lines.seconds);
            if (subject.name.rfind("line drawing", 0) == 0) lineDrawing = lines;
            lineSeconds += lines.seconds;
            floorSeconds += floor;
            pixelSeconds += peer.seconds;
        }
        std::printf("frame floor of all pictures: %.2f s at %d ms a frame; line mode took %.2f s, %.2fx of it\n",
                    floorSeconds, frameMilliseconds, lineSeconds, lineSeconds / std::max(floorSeconds, 0.001));
        std::printf("line mode vs the fastest pixel speed at the goal (or the slowest tried): %.1fx faster\n",
                    pixelSeconds / lineSeconds);
        std::printf("line mode on a browser canvas: line drawing %.1f s, recall %.2f%%, precision %.2f%%, stray %d\n",
                    lineDrawing.seconds, lineDrawing.fidelity.recallWithin1(), lineDrawing.fidelity.precisionWithin1(),
                    lineDrawing.fidelity.strayLines);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "line_mode_browser_bench: %s\n", error.what());
        status = 1;
    }
    platform::closeBackend();
    return status;
}
