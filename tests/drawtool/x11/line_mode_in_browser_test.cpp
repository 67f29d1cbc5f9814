// Line mode through the real X11 mouse into a game's kind of canvas in Chromium under openbox
// (a line from each pointer position to the next while the button is held, no coalesced
// events), on real pictures, at a quiet load and with the machine kept busy: a busy page misses
// frames and joins two positions into one line, which must still lie on the picture. Line mode
// comes within 1 px of the picture both ways (99.5% of the pixels at least) and draws no stray
// line; the pixel walk is measured beside it on the line drawing, not held to that bar. On a heavy
// page that takes its time over some moves, the positions that come meanwhile reach it as one:
// the line it then draws stays on the picture.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "drawtool/line_mode/line_drawing.h"
#include "drawtool/preparation/preparation.h"
#include "drawtool/tracing/tracer.h"
#include "tests/support/browser_canvas.h"
#include "tests/support/busy_machine.h"
#include "tests/support/canvas_fidelity.h"
#include "tests/support/halved_picture.h"
#include "tests/support/x11_backend_environment.h"

namespace linemodebrowserx11 {
namespace {

const auto* environment = ::testing::AddGlobalTestEnvironment(
    new testsupport::X11BackendEnvironment(1280, 800, testsupport::Desktop::Openbox));

constexpr int kCanvasWidth = 400, kCanvasHeight = 300;
constexpr int kRegionLeft = 20, kRegionTop = 20;

struct PictureCase {
    const char* name;
    const char* file;
    bool hollow, thin, halve;
    bool busy;  // one more busy process: a thread spins while it draws
};

common::Picture prepared(const PictureCase& c, drawtool::DrawToolState& state) {
    state.picturePath = std::string(ZORVEX_TEST_PICTURES) + "/" + c.file;
    state.hollow = c.hollow;
    state.thin = c.thin;
    common::Picture picture;
    drawtool::LoadPicture(state, picture);
    if (c.halve && !picture.empty()) picture = testsupport::Halved(picture);
    drawtool::PreparePicture(state, picture);
    return picture;
}

// Draws the picture at the canvas's region and measures what the canvas holds.
testsupport::CanvasFidelity drawOn(testsupport::BrowserCanvas& canvas, const common::Picture& picture,
                                   drawtool::DrawToolState& state) {
    canvas.clear();
    const platform::Point origin = canvas.screenPoint(kRegionLeft, kRegionTop);
    const drawtool::PixelMask meant = drawtool::PixelsToPaint(state, picture, origin.x, origin.y);
    common::Picture working = picture;
    drawtool::DrawPicture(state, working, origin.x, origin.y);
    const testsupport::CanvasReport report = canvas.settled(state.strokeCount);
    EXPECT_EQ(report.releases, state.strokeCount) << "the page saw every stroke end";
    testsupport::Grid wanted(kCanvasWidth, kCanvasHeight), painted(kCanvasWidth, kCanvasHeight);
    for (int y = 0; y < kCanvasHeight; ++y)
        for (int x = 0; x < kCanvasWidth; ++x) {
            if (meant.at(x - kRegionLeft, y - kRegionTop)) wanted.mark(x, y);
            if (report.dark.count(y * kCanvasWidth + x)) painted.mark(x, y);
        }
    return testsupport::MeasureCanvas(wanted, painted);
}

void print(const std::string& what, const testsupport::CanvasFidelity& f) {
    std::printf("%s: exact %.2f%% / %.2f%%, within 1 px %.2f%% / %.2f%%, stray lines %d (%ld px)\n", what.c_str(),
                f.recall(), f.precision(), f.recallWithin1(), f.precisionWithin1(), f.strayLines, f.strayPixels);
    std::fflush(stdout);
}

class LineModeInBrowser : public ::testing::TestWithParam<PictureCase> {
protected:
    static void SetUpTestSuite() { canvas_ = std::make_unique<testsupport::BrowserCanvas>(kCanvasWidth, kCanvasHeight); }
    static void TearDownTestSuite() { canvas_.reset(); }

    testsupport::CanvasFidelity draw(const common::Picture& picture, drawtool::DrawToolState& state) {
        return drawOn(*canvas_, picture, state);
    }

    static std::unique_ptr<testsupport::BrowserCanvas> canvas_;
};
std::unique_ptr<testsupport::BrowserCanvas> LineModeInBrowser::canvas_;

TEST_P(LineModeInBrowser, DrawsWithinOnePixelAndNoStrayLine) {
    const PictureCase& c = GetParam();
    drawtool::DrawToolState state;
    const common::Picture picture = prepared(c, state);
    ASSERT_FALSE(picture.empty());
    state.lineMode = true;
    state.frameMilliseconds = 16;
    std::optional<testsupport::BusyMachine> busy;
    if (c.busy) busy.emplace(1);
    const testsupport::CanvasFidelity f = draw(picture, state);
    busy.reset();
    print(std::string(c.name) + (c.busy ? ", machine busy" : "") + ", line mode", f);
    RecordProperty("recall_within_1px", std::to_string(f.recallWithin1()));
    RecordProperty("precision_within_1px", std::to_string(f.precisionWithin1()));
    RecordProperty("stray_lines", f.strayLines);
    EXPECT_GE(f.recallWithin1(), 99.5);
    EXPECT_GE(f.precisionWithin1(), 99.5);
    EXPECT_EQ(f.strayLines, 0);

    if (c.busy || c.thin) return;
    // The pixel walk beside it, at speed 3: reported only.
    state.lineMode = false;
    state.speedText = "3";
    print(std::string(c.name) + ", pixel walk at speed 3", draw(picture, state));
}

INSTANTIATE_TEST_SUITE_P(Pictures, LineModeInBrowser,
                         ::testing::Values(PictureCase{"LineDrawing", "fish.jpg", true, false, false, false},
                                           PictureCase{"LineDrawing", "fish.jpg", true, false, false, true},
                                           PictureCase{"Photograph", "house.jpg", true, true, true, false},
                                           PictureCase{"Photograph", "house.jpg", true, true, true, true}),
                         [](const auto& info) {
                             return std::string(info.param.name) + (info.param.busy ? "MachineBusy" : "Quiet");
                         });

// Every fifth move keeps the page busy for 40 ms, so that one or two positions more come in
// meanwhile and reach it as one, wherever they lie on the picture: the chords they make stay
// on it.
TEST(LineModeOnAHeavyPage, PositionsThatReachThePageAsOneStillDrawOnThePicture) {
    testsupport::BrowserCanvas canvas(kCanvasWidth, kCanvasHeight, {.every = 5, .milliseconds = 40});
    for (const PictureCase& c : {PictureCase{"LineDrawing", "fish.jpg", true, false, false, false},
                                 PictureCase{"Photograph", "house.jpg", true, true, true, false}}) {
        SCOPED_TRACE(c.name);
        drawtool::DrawToolState state;
        const common::Picture picture = prepared(c, state);
        ASSERT_FALSE(picture.empty());
        state.lineMode = true;
        state.frameMilliseconds = 16;
        const testsupport::CanvasFidelity f = drawOn(canvas, picture, state);
        print(std::string(c.name) + " on a heavy page, line mode", f);
        EXPECT_GE(f.precisionWithin1(), 99.5);
        EXPECT_EQ(f.strayLines, 0);
        // What a merged position would have added is lost: the bends of one move in five, about a
        // tenth of the picture. The bound only catches a canvas that lost the picture.
        EXPECT_GE(f.recallWithin1(), 80.0);
    }
}

}  // namespace
}  // namespace linemodebrowserx11
