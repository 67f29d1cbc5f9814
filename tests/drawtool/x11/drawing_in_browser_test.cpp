// The tracer drawing through the real X11 mouse into an HTML canvas in Chromium, under a window
// manager on Xvfb, as a player draws into the game's page. The page joins the pointer's
// positions with lines while the button is held and posts what its canvas holds to the test's
// server. Each speed draws the picture (hollowed, as 镂空 does) into a region of its own; the
// test reports the share of the picture's dark pixels the canvas missed and of pixels it holds
// beyond them, and allows no line that joins two strokes.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>
#include <unistd.h>

#include "common/bmp.h"
#include "drawtool/preparation/preparation.h"
#include "drawtool/tracing/tracer.h"
#include "platform/input.h"
#include "tests/support/browser_canvas.h"
#include "tests/support/browser_window.h"
#include "tests/support/http_server.h"
#include "tests/support/x11_backend_environment.h"

namespace browserx11 {
namespace {

const auto* environment = ::testing::AddGlobalTestEnvironment(
    new testsupport::X11BackendEnvironment(1280, 800, testsupport::Desktop::Openbox));

constexpr int kCanvasWidth = 560, kCanvasHeight = 300;

// The game's kind of canvas: a line from each pointer position to the next while the button is
// held (every coalesced position counted), pixel by pixel so that the test can compare exactly.
// Twice a second, when anything changed, it posts "presses releases offsetX offsetY", a line of
// strokes ("pressX,pressY,releaseX,releaseY" each) and a line of its dark pixels' indices; the
// offset maps its pixels to the screen.
std::string page() {
    return testsupport::canvasPageStart(kCanvasWidth, kCanvasHeight) + R"(
g.fillStyle = '#fff'; g.fillRect(0, 0, W, H); g.fillStyle = '#000';
let held = false, lastX = 0, lastY = 0, presses = 0, releases = 0, offsetX = 'none', offsetY = 'none';
let changed = true, pressedAt = null;
const strokes = [];  // where each press and its release happened
function note(e) { offsetX = Math.round(e.screenX - e.clientX); offsetY = Math.round(e.screenY - e.clientY); changed = true; }
addEventListener('pointerdown', e => {
  note(e); if (e.button !== 0) return;
  [lastX, lastY] = at(e); held = true; ++presses; dot(lastX, lastY); pressedAt = [lastX, lastY];
});
addEventListener('pointermove', e => {
  note(e); if (!held) return;
  for (const c of (e.getCoalescedEvents ? e.getCoalescedEvents() : [e])) {
    const [x, y] = at(c); line(lastX, lastY, x, y); lastX = x; lastY = y;
  }
});
addEventListener('pointerup', e => {
  note(e); if (e.button !== 0 || !held) return;
  const [x, y] = at(e); line(lastX, lastY, x, y); held = false; ++releases;
  strokes.push(pressedAt.concat([x, y]).join(','));
});
function report() {
  if (!changed) { setTimeout(report, 500); return; }
  changed = false;
  const d = g.getImageData(0, 0, W, H).data, dark = [];
  for (let i = 0; i < W * H; ++i) if (d[4 * i] < 128) dark.push(i);
  fetch('/report', { method: 'POST', body: presses + ' ' + releases + ' ' + offsetX + ' ' + offsetY + '\n' +
                                           strokes.join(' ') + '\n' + dark.join(' ') })
    .catch(() => { changed = true; }).finally(() => setTimeout(report, 500));
}
report();
</script></body></html>)";
}

struct PageReport {
    bool seen = false;
    long presses = 0, releases = 0;
    bool placed = false;  // the page knows where it lies on the screen
    int offsetX = 0, offsetY = 0;
    struct Stroke {
        int pressX, pressY, releaseX, releaseY;
    };
    std::vector<Stroke> strokes;
    std::set<int> dark;   // canvas pixel indices
};

PageReport parse(const std::string& body) {
    PageReport report;
    if (body.empty()) return report;
    std::istringstream in(body);
    std::string x, y;
    in >> report.presses >> report.releases >> x >> y;
    report.seen = true;
    report.placed = x != "none";
    if (report.placed) {
        report.offsetX = std::stoi(x);
        report.offsetY = std::stoi(y);
    }
    std::string line;
    std::getline(in, line);  // the rest of the first
    std::getline(in, line);
    std::istringstream strokes(line);
    PageReport::Stroke stroke;
    char comma;
    while (strokes >> stroke.pressX >> comma >> stroke.pressY >> comma >> stroke.releaseX >> comma >> stroke.releaseY)
        report.strokes.push_back(stroke);
    int index;
    while (in >> index) report.dark.insert(index);
    return report;
}

// Shapes with many separate strokes close together: rings, a filled disc, bars, lone dots.
common::Picture testPicture() {
    common::Picture picture(150, 110);
    for (int y = 0; y < 110; ++y)
        for (int x = 0; x < 150; ++x) {
            const double disc = std::hypot(x - 30, y - 30), ring = std::hypot(x - 105, y - 70);
            if (disc <= 20) picture.setPixel(x, y, 0x606060);
            if (ring >= 14 && ring <= 17) picture.setPixel(x, y, 0x282828);
            if (std::abs((x - 60) - (y - 5)) <= 2 && x >= 60 && x < 110) picture.setPixel(x, y, 0);
        }
    for (int x = 5; x < 140; ++x) picture.setPixel(x, 58, 0);
    for (int i = 0; i < 12; ++i) picture.setPixel(5 + i * 11, 104, 0x1E1E1E);
    for (int y = 65; y < 85; y += 2)
        for (int x = 10; x < 40; ++x) picture.setPixel(x, y, 0);
    return picture;
}

class DrawingInBrowser : public ::testing::TestWithParam<int> {
protected:
    static void SetUpTestSuite() {
        server_ = std::make_unique<testsupport::HttpServer>();
        server_->add("/canvas.html", testsupport::respond(page()));
        server_->add("/report", testsupport::respond("ok", "text/plain"));
        browser_ = std::make_unique<testsupport::BrowserWindow>(server_->url("/canvas.html"), 40, 40,
                                                                kCanvasWidth + 20, kCanvasHeight + 80);
    }
    static void TearDownTestSuite() {
        browser_.reset();
        server_.reset();
    }

    // The last report that satisfies done, waiting for it at most timeout.
    template <typename Done>
    PageReport waitForReport(Done done, std::chrono::seconds timeout) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        PageReport report;
        while (std::chrono::steady_clock::now() < deadline) {
            report = parse(server_->lastRequestBody("/report"));
            if (done(report)) return report;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return report;
    }

    // Where the page's canvas lies: the pointer passes over it, button up, until the page says.
    PageReport placedPage() {
        PageReport report = waitForReport([](const PageReport& r) { return r.seen; }, std::chrono::seconds(120));
        if (!report.seen) return report;
        for (int i = 0; i < 100 && !report.placed; ++i) {
            platform::setCursorPosition({200 + i % 10, 200});
            report = waitForReport([](const PageReport& r) { return r.placed; }, std::chrono::seconds(1));
        }
        return report;
    }

    static std::unique_ptr<testsupport::HttpServer> server_;
    static std::unique_ptr<testsupport::BrowserWindow> browser_;
};
std::unique_ptr<testsupport::HttpServer> DrawingInBrowser::server_;
std::unique_ptr<testsupport::BrowserWindow> DrawingInBrowser::browser_;

TEST_P(DrawingInBrowser, CanvasHoldsThePictureWithNoStrokesJoined) {
    const int speed = GetParam();
    const PageReport before = placedPage();
    ASSERT_TRUE(before.seen) << "the page never reported: did Chromium start?";
    ASSERT_TRUE(before.placed) << "the page never saw the pointer";

    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("browser_x11_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    drawtool::DrawToolState state;
    state.picturePath = (folder / "timu.bmp").string();
    common::writeBmpFile(state.picturePath, testPicture());
    state.hollow = true;
    state.speedText = std::to_string(speed);
    // Each speed has a region of its own on the canvas.
    const int regionLeft = speed == 1 ? 10 : 200, regionTop = 20;
    state.startPoint = {before.offsetX + regionLeft, before.offsetY + regionTop};

    common::Picture expected;
    drawtool::LoadPicture(state, expected);
    drawtool::HollowOut(state, expected);
    drawtool::StartDrawing(state, drawtool::PictureForDrawing(state));
    std::filesystem::remove_all(folder);
    ASSERT_GT(state.strokeCount, 10);

    const long releases = before.releases + state.strokeCount;
    const PageReport after =
        waitForReport([&](const PageReport& r) { return r.releases >= releases; }, std::chrono::seconds(60));
    ASSERT_EQ(after.releases, releases) << "the page did not see every stroke end";
    EXPECT_EQ(after.presses, before.presses + state.strokeCount);

    int darkPixels = 0, misses = 0, extras = 0;
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x) {
            const bool meant = drawtool::IsDark(state, expected.pixel(x, y));
            const bool held = after.dark.count((regionTop + y) * kCanvasWidth + regionLeft + x) > 0;
            darkPixels += meant;
            misses += meant && !held;
            extras += held && !meant;
        }
    // Nothing beyond the picture's own rectangle either (a stroke joined to an earlier region).
    int outside = 0;
    for (int index : after.dark) {
        const int x = index % kCanvasWidth - regionLeft, y = index / kCanvasWidth - regionTop;
        const bool inThisRegion = x >= 0 && y >= 0 && x < expected.width() && y < expected.height();
        const bool inEarlierRegion = before.dark.count(index) > 0;
        outside += !inThisRegion && !inEarlierRegion;
    }
    // A stroke joined to the next shows as a release where the next press happens: the move to
    // the next stroke's start came while the button was still held. Two strokes never share a
    // pixel, so a release and the next press never meet otherwise.
    int joined = 0;
    for (std::size_t i = before.strokes.size(); i + 1 < after.strokes.size(); ++i)
        joined += after.strokes[i].releaseX == after.strokes[i + 1].pressX &&
                  after.strokes[i].releaseY == after.strokes[i + 1].pressY;

    const double missShare = 100.0 * misses / darkPixels, extraShare = 100.0 * extras / darkPixels;
    std::printf("speed %d: %d dark pixels in %d strokes; misses %d (%.2f%%), extras %d (%.2f%%), "
                "outside the picture %d, joined strokes %d\n",
                speed, darkPixels, state.strokeCount, misses, missShare, extras, extraShare, outside, joined);
    RecordProperty("dark_pixels", darkPixels);
    RecordProperty("misses", misses);
    RecordProperty("extras", extras);
    RecordProperty("joined_strokes", joined);
    EXPECT_EQ(joined, 0);
    EXPECT_EQ(outside, 0);
    // The browser merges motion events that queue up while it is busy into the last of them, so
    // a bend of a stroke can come out as a short chord: a few pixels missed or beside the
    // picture, more on a loaded machine, never a line across it. The shares are reported; the
    // bounds only catch a canvas that lost the picture.
    EXPECT_LT(missShare, 15.0);
    EXPECT_LT(extraShare, 15.0);
}

INSTANTIATE_TEST_SUITE_P(Speeds, DrawingInBrowser, ::testing::Values(1, 3),
                         [](const auto& info) { return "Speed" + std::to_string(info.param); });

}  // namespace
}  // namespace browserx11
