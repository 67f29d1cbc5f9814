// Line mode against the pixel walk on a real browser canvas, in the same run: Chromium on a fresh
// Xvfb under openbox shows a local page whose canvas joins successive pointermove events with
// lines (one pointermove handler, no coalesced events, as game pages are written). Real
// pictures (a logo, a drawing, a photograph at 镂空 and 细化) are drawn with the pixel walk at
// speeds 0 to 3 (and slower ones while none of those reaches 99%) and with line mode; the page
// posts its dark pixels to a loopback server, which gives recall and precision against the
// prepared picture. Also reports the frame floor: the frames line mode needs times the frame time.
//
//     line_mode_browser_bench [pictures folder]
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "drawtool/line_drawing.h"
#include "drawtool/line_plan.h"
#include "drawtool/preparation.h"
#include "drawtool/tracer.h"
#include "platform/backend.h"
#include "platform/input.h"
#include "tests/support/browser_window.h"
#include "tests/support/http_server.h"
#include "tests/support/window_manager.h"
#include "tests/support/xvfb_display.h"

namespace {
using Clock = std::chrono::steady_clock;

constexpr int kCanvasWidth = 400, kCanvasHeight = 300;
constexpr int kRegionLeft = 20, kRegionTop = 20;  // where the picture's top-left pixel lies
constexpr double kFidelityGoal = 99.0;

// The game's kind of canvas. Every 200 ms it asks for the run's number: a new number clears it.
// When anything changed and the pointer has rested for 400 ms, it posts "run presses releases
// offsetX offsetY" and its dark pixels.
std::string page() {
    const std::string w = std::to_string(kCanvasWidth), h = std::to_string(kCanvasHeight);
    return R"(<!doctype html><html><head><meta charset="utf-8"><style>
html, body { margin: 0; padding: 0; overflow: hidden; background: #fff; }
canvas { display: block; touch-action: none; }
</style></head><body><canvas id="c" width=")" + w + R"(" height=")" + h + R"("></canvas><script>
const W = )" + w + R"(, H = )" + h + R"(;
const g = document.getElementById('c').getContext('2d');
let held = false, lastX = 0, lastY = 0, presses = 0, releases = 0, offsetX = 'none', offsetY = 'none';
let changed = true, run = '0', lastEvent = 0;
function clear() { g.fillStyle = '#fff'; g.fillRect(0, 0, W, H); g.fillStyle = '#000'; presses = releases = 0; held = false; }
clear();
function dot(x, y) { g.fillRect(x, y, 1, 1); }
function line(x0, y0, x1, y1) {
  const dx = Math.abs(x1 - x0), dy = -Math.abs(y1 - y0), sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  let err = dx + dy;
  for (;;) {
    dot(x0, y0);
    if (x0 === x1 && y0 === y1) break;
    const e2 = 2 * err;
    if (e2 >= dy) { err += dy; x0 += sx; }
    if (e2 <= dx) { err += dx; y0 += sy; }
  }
}
function at(e) { return [Math.floor(e.clientX), Math.floor(e.clientY)]; }
function note(e) {
  offsetX = Math.round(e.screenX - e.clientX); offsetY = Math.round(e.screenY - e.clientY); changed = true;
  lastEvent = performance.now();
}
addEventListener('pointerdown', e => {
  note(e); if (e.button !== 0) return;
  [lastX, lastY] = at(e); held = true; ++presses; dot(lastX, lastY);
});
addEventListener('pointermove', e => {
  note(e); if (!held) return;
  const [x, y] = at(e); line(lastX, lastY, x, y); lastX = x; lastY = y;
});
addEventListener('pointerup', e => {
  note(e); if (e.button !== 0 || !held) return;
  const [x, y] = at(e); line(lastX, lastY, x, y); held = false; ++releases;
});
async function tick() {
  try {
    const wanted = (await (await fetch('/run')).text()).trim();
    if (wanted !== run) { run = wanted; clear(); changed = true; }
    // Only once the pointer rests: reading the canvas back must not hold up the drawing.
    if (changed && performance.now() - lastEvent > 400) {
      changed = false;
      const d = g.getImageData(0, 0, W, H).data, dark = [];
      for (let i = 0; i < W * H; ++i) if (d[4 * i] < 128) dark.push(i);
      await fetch('/report', { method: 'POST', body: run + ' ' + presses + ' ' + releases + ' ' + offsetX + ' ' +
                                                      offsetY + '\n' + dark.join(' ') });
    }
  } catch (e) { changed = true; }
  setTimeout(tick, 200);
}
tick();
</script></body></html>)";
}

struct PageReport {
    bool seen = false;
    std::string run;
    long presses = 0, releases = 0;
    bool placed = false;
    int offsetX = 0, offsetY = 0;
    std::set<int> dark;
    std::string body;
};

PageReport parse(const std::string& body) {
    PageReport report;
    if (body.empty()) return report;
    report.body = body;
    std::istringstream in(body);
    std::string x, y;
    in >> report.run >> report.presses >> report.releases >> x >> y;
    report.seen = true;
    report.placed = x != "none";
    if (report.placed) {
        report.offsetX = std::stoi(x);
        report.offsetY = std::stoi(y);
    }
    int index;
    while (in >> index) report.dark.insert(index);
    return report;
}

class BrowserCanvas {
public:
    BrowserCanvas() {
        server_.add("/canvas.html", testsupport::respond(page()));
        server_.add("/report", testsupport::respond("ok", "text/plain"));
        server_.add("/run", testsupport::respond("0", "text/plain"));
        browser_ = std::make_unique<testsupport::BrowserWindow>(server_.url("/canvas.html"), 40, 40,
                                                                kCanvasWidth + 20, kCanvasHeight + 80);
        PageReport report = waitFor([](const PageReport& r) { return r.seen; }, std::chrono::seconds(120));
        if (!report.seen) throw std::runtime_error("the page never reported: did Chromium start?");
        for (int i = 0; i < 200 && !report.placed; ++i) {
            platform::setCursorPosition({200 + i % 10, 200});
            report = waitFor([](const PageReport& r) { return r.placed; }, std::chrono::seconds(1));
        }
        if (!report.placed) throw std::runtime_error("the page never saw the pointer");
        offsetX_ = report.offsetX;
        offsetY_ = report.offsetY;
    }

    platform::Point origin() const { return {offsetX_ + kRegionLeft, offsetY_ + kRegionTop}; }

    // A clean canvas, the pointer parked outside the region.
    void clear() {
        ++run_;
        const std::string run = std::to_string(run_);
        server_.add("/run", testsupport::respond(run, "text/plain"));
        platform::setCursorPosition({offsetX_ + kCanvasWidth - 5, offsetY_ + kCanvasHeight - 5});
        const PageReport r = waitFor([&](const PageReport& p) { return p.run == run && p.dark.empty(); },
                                     std::chrono::seconds(30));
        if (r.run != run) throw std::runtime_error("the page did not clear");
    }

    // What the canvas holds once it has seen every release and stays the same for a while.
    PageReport settled(long releases) {
        const std::string run = std::to_string(run_);
        PageReport last = waitFor([&](const PageReport& p) { return p.run == run && p.releases >= releases; },
                                  std::chrono::seconds(60));
        for (int i = 0; i < 50; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(450));
            PageReport again = parse(server_.lastRequestBody("/report"));
            if (again.body == last.body) break;
            last = again;
        }
        return last;
    }

private:
    template <typename Done>
    PageReport waitFor(Done done, std::chrono::seconds timeout) {
        const auto deadline = Clock::now() + timeout;
        PageReport report;
        while (Clock::now() < deadline) {
            report = parse(server_.lastRequestBody("/report"));
            if (done(report)) return report;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return report;
    }

    testsupport::HttpServer server_;
    std::unique_ptr<testsupport::BrowserWindow> browser_;
    int offsetX_ = 0, offsetY_ = 0;
    int run_ = 0;
};

struct Result {
    double seconds = 0;
    long meant = 0, hits = 0, painted = 0;
    double recall() const { return meant ? 100.0 * hits / meant : 100.0; }
    double precision() const { return painted ? 100.0 * hits / painted : 100.0; }
    bool faithful() const { return recall() >= kFidelityGoal && precision() >= kFidelityGoal; }
};

struct Subject {
    std::string name;
    common::Picture picture;
};

// Halves a picture by averaging 2 x 2 blocks: the photograph at the size of a game's sketch.
common::Picture halved(const common::Picture& picture) {
    common::Picture half(picture.width() / 2, picture.height() / 2);
    for (int y = 0; y < half.height(); ++y)
        for (int x = 0; x < half.width(); ++x) {
            unsigned sums[3] = {0, 0, 0};
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) {
                    const common::Colour c = picture.pixel(2 * x + dx, 2 * y + dy);
                    for (int k = 0; k < 3; ++k) sums[k] += (c >> (8 * k)) & 0xFF;
                }
            half.setPixel(x, y, ((sums[0] + 2) / 4) | (((sums[1] + 2) / 4) << 8) | (((sums[2] + 2) / 4) << 16));
        }
    return half;
}

Subject prepared(const std::string& folder, const std::string& file, const std::string& name, bool hollow,
                 bool thin, bool halve) {
    drawtool::DrawToolState state;
    state.picturePath = folder + "/" + file;
    state.hollow = hollow;
    state.thin = thin;
    common::Picture picture;
    drawtool::LoadPicture(state, picture);
    if (picture.empty()) throw std::runtime_error("cannot read " + state.picturePath);
    if (halve) picture = halved(picture);
    drawtool::PreparePicture(state, picture);  // black and white, 镂空 and 细化 as chosen
    return {name, picture};
}

Result draw(BrowserCanvas& canvas, const common::Picture& picture, drawtool::DrawToolState& state) {
    canvas.clear();
    const platform::Point origin = canvas.origin();
    const drawtool::PixelMask meant = drawtool::PixelsToPaint(state, picture, origin.x, origin.y);
    common::Picture working = picture;
    const auto start = Clock::now();
    drawtool::DrawPicture(state, working, origin.x, origin.y);
    Result result;
    result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const PageReport report = canvas.settled(state.strokeCount);
    for (int y = 0; y < kCanvasHeight; ++y)
        for (int x = 0; x < kCanvasWidth; ++x) {
            const bool wanted = meant.at(x - kRegionLeft, y - kRegionTop);
            const bool painted = report.dark.count(y * kCanvasWidth + x) > 0;
            result.meant += wanted;
            result.painted += painted;
            result.hits += wanted && painted;
        }
    return result;
}

void print(const char* what, const Result& r) {
    std::printf("  %-22s %8.2f s  recall %6.2f%%  precision %6.2f%%%s\n", what, r.seconds, r.recall(), r.precision(),
                r.faithful() ? "" : "  (below 99%)");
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
        BrowserCanvas canvas;
        const int frameMilliseconds = 16;
        double lineSeconds = 0, pixelSeconds = 0, floorSeconds = 0;
        long lineMeant = 0, lineHits = 0, linePainted = 0;
        bool everyPictureHasAPeer = true;
        for (const Subject& subject : subjects) {
            drawtool::DrawToolState state;
            const platform::Point origin = canvas.origin();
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
                print(("pixel walk, speed " + std::to_string(speed)).c_str(), r);
                if (r.faithful() && !found) {
                    found = true;
                    peer = r;
                }
                if (!found) peer = r;  // the slowest tried stands in when none reaches the goal
            }
            if (!found) {
                everyPictureHasAPeer = false;
                std::printf("  no pixel speed tried reaches %.0f%%: the slowest stands in\n", kFidelityGoal);
            }

            state.lineMode = true;
            state.frameMilliseconds = frameMilliseconds;
            const drawtool::LinePlan plan = drawtool::PlanLineStrokes(meant);
            const Result lines = draw(canvas, subject.picture, state);
            print("line mode", lines);
            const double floor = plan.frames() * frameMilliseconds / 1000.0;
            std::printf("  line mode: %zu strokes, %lld frames; frame floor %.2f s, drawing %.2fx of it; %.1fx faster "
                        "than the pixel walk's peer\n",
                        plan.strokes.size(), static_cast<long long>(plan.frames()), floor, lines.seconds / floor,
                        peer.seconds / lines.seconds);
            lineSeconds += lines.seconds;
            floorSeconds += floor;
            pixelSeconds += peer.seconds;
            lineMeant += lines.meant;
            lineHits += lines.hits;
            linePainted += lines.painted;
        }
        const double recall = 100.0 * lineHits / std::max(1L, lineMeant);
        const double precision = 100.0 * lineHits / std::max(1L, linePainted);
        std::printf("frame floor of all pictures: %.2f s at %d ms a frame; line mode took %.2f s, %.2fx of it\n",
                    floorSeconds, frameMilliseconds, lineSeconds, lineSeconds / floorSeconds);
        if (!everyPictureHasAPeer) std::printf("(a picture without a pixel speed at 99%% compares with its slowest)\n");
        std::printf("line mode vs the fastest pixel speed at 99%% fidelity on a browser canvas: %.1fx faster, recall "
                    "%.2f%%, precision %.2f%%\n",
                    pixelSeconds / lineSeconds, recall, precision);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "line_mode_browser_bench: %s\n", error.what());
        status = 1;
    }
    platform::closeBackend();
    return status;
}
