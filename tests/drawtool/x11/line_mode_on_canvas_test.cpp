// Line mode through the real X11 mouse into the canvas program: on a canvas that joins every
// motion it comes within 1 px of the pixel walk's pixels both ways; on a canvas that takes the
// pointer once per 16 ms frame, as a browser's page does, it still does, where the pixel walk at
// speed 0 does not.
// The pause and the failsafe with the real pointer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "drawtool/line_mode/line_drawing.h"
#include "drawtool/preparation/preparation.h"
#include "drawtool/tracing/tracer.h"
#include "platform/input.h"
#include "tests/support/canvas_client.h"
#include "tests/support/canvas_fidelity.h"
#include "tests/support/x11_backend_environment.h"

// After GoogleTest: Xlib's macros would clash with its names.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include "x11/x11_connection.h"

namespace linemodex11 {
namespace {

const auto* environment =
    ::testing::AddGlobalTestEnvironment(new testsupport::X11BackendEnvironment(1280, 800, testsupport::Desktop::Bare));

constexpr int kCanvasLeft = 100, kCanvasTop = 80, kMargin = 5;

// The logo, hollowed as 镂空 does: outlines of every width and curve.
common::Picture logo(drawtool::DrawToolState& state) {
    state.picturePath = std::string(ZORVEX_TEST_PICTURES) + "/logo.jpg";
    common::Picture picture;
    drawtool::LoadPicture(state, picture);
    drawtool::HollowOut(state, picture);
    return picture;
}

// The canvas against the pixels meant, laid at the margin; pixels beyond the picture count as
// painted wrongly.
testsupport::CanvasFidelity compare(const common::Picture& canvas, const drawtool::PixelMask& meant) {
    testsupport::Grid wanted(canvas.width(), canvas.height()), painted(canvas.width(), canvas.height());
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x) {
            if (meant.at(x - kMargin, y - kMargin)) wanted.mark(x, y);
            if (canvas.pixel(x, y) == common::kBlack) painted.mark(x, y);
        }
    return testsupport::MeasureCanvas(wanted, painted);
}

// Another client moving the pointer, as the player's hand does.
void movePointerElsewhere(int x, int y) {
    Display* hand = XOpenDisplay(nullptr);
    ASSERT_NE(hand, nullptr);
    XTestFakeMotionEvent(hand, -1, x, y, CurrentTime);
    XSync(hand, False);
    XCloseDisplay(hand);
}

bool buttonHeld() {
    Display* d = platform::x11::display();
    Window root, child;
    int rx, ry, wx, wy;
    unsigned mask = 0;
    XQueryPointer(d, DefaultRootWindow(d), &root, &child, &rx, &ry, &wx, &wy, &mask);
    return (mask & Button1Mask) != 0;
}

class LineModeOnCanvas : public ::testing::Test {
protected:
    void SetUp() override {
        picture = logo(state);
        ASSERT_FALSE(picture.empty());
        state.speedText = "0";
        state.lineMode = true;
        state.log = [this](const std::string& line) { logLines.push_back(line); };
    }

    std::unique_ptr<testsupport::CanvasWindow> openCanvas(int frameMilliseconds) {
        auto canvas = std::make_unique<testsupport::CanvasWindow>(
            kCanvasLeft, kCanvasTop, picture.width() + 2 * kMargin, picture.height() + 2 * kMargin,
            testsupport::CanvasKind::OverrideRedirect, frameMilliseconds);
        state.startPoint = {canvas->left() + kMargin, canvas->top() + kMargin};
        return canvas;
    }

    testsupport::CanvasFidelity draw(testsupport::CanvasWindow& canvas) {
        const drawtool::PixelMask meant =
            drawtool::PixelsToPaint(state, picture, state.startPoint.x, state.startPoint.y);
        common::Picture working = picture;
        drawtool::DrawPicture(state, working, state.startPoint.x, state.startPoint.y);
        XSync(platform::x11::display(), False);
        return compare(canvas.picture(), meant);
    }

    drawtool::DrawToolState state;
    common::Picture picture;
    std::vector<std::string> logLines;
};

TEST_F(LineModeOnCanvas, OnACanvasJoiningEveryMotionItComesWithinOnePixelOfThePixelWalksPixels) {
    auto canvas = openCanvas(0);
    state.frameMilliseconds = 1;  // every motion is taken: no need to wait for frames
    const testsupport::CanvasFidelity f = draw(*canvas);
    EXPECT_EQ(f.meantNear, f.meant);
    EXPECT_EQ(f.drawnNear, f.drawn);

    // The pixel walk, exactly the same pixels.
    canvas->clear();
    state.lineMode = false;
    const testsupport::CanvasFidelity walk = draw(*canvas);
    EXPECT_EQ(walk.exactHits, f.meant);
    EXPECT_EQ(walk.drawn, f.meant);
}

TEST_F(LineModeOnCanvas, OnACanvasTakingOnePositionPerFrameItStillDrawsThePicture) {
    auto canvas = openCanvas(16);
    const testsupport::CanvasFidelity lines = draw(*canvas);
    const long presses = std::count_if(logLines.begin(), logLines.end(),
                                       [](const std::string& l) { return l.rfind("开始画第", 0) == 0; });
    std::printf("line mode on a 16 ms frame canvas: %ld strokes, within 1 px recall %.2f%%, precision %.2f%%, "
                "stray lines %d\n",
                presses, lines.recallWithin1(), lines.precisionWithin1(), lines.strayLines);
    EXPECT_GE(lines.recallWithin1(), 99.5);
    EXPECT_GE(lines.precisionWithin1(), 99.5);
    EXPECT_EQ(lines.strayLines, 0);

    // The pixel walk at speed 0 sends many positions per frame: the canvas cuts across them.
    canvas->clear();
    state.lineMode = false;
    const testsupport::CanvasFidelity walk = draw(*canvas);
    std::printf("pixel walk at speed 0 on it: recall %.2f%%, precision %.2f%%\n", walk.recall(), walk.precision());
    EXPECT_LT(walk.precision(), 90.0);
}

TEST_F(LineModeOnCanvas, PausedTheButtonIsUpAndTheDrawingGoesOnWhereItStood) {
    auto canvas = openCanvas(0);
    state.frameMilliseconds = 1;
    int polls = 0, pausedLooks = 0;
    bool heldWhilePaused = true;
    state.pollHotKeys = [&] {
        if (++polls == 40) state.pauseRequested = 1;
    };
    state.waitWhilePaused = [&] {
        heldWhilePaused = buttonHeld();
        movePointerElsewhere(20, 700);  // the player uses the mouse meanwhile
        if (++pausedLooks == 3) state.pauseRequested = 0;
    };
    const testsupport::CanvasFidelity f = draw(*canvas);
    EXPECT_EQ(pausedLooks, 3);
    EXPECT_FALSE(heldWhilePaused);
    EXPECT_EQ(f.meantNear, f.meant);
    EXPECT_EQ(f.drawnNear, f.drawn) << "resumed with a press where it stood, nothing drawn to the player's place";
}

TEST_F(LineModeOnCanvas, ThePlayerMovingTheMouseEndsTheDrawingWithTheButtonUp) {
    auto canvas = openCanvas(0);
    state.frameMilliseconds = 1;
    int polls = 0;
    state.pollHotKeys = [&] {
        if (++polls == 40) movePointerElsewhere(20, 700);
    };
    const testsupport::CanvasFidelity f = draw(*canvas);
    EXPECT_FALSE(buttonHeld());
    EXPECT_LT(f.meantNear, f.meant) << "the drawing ended early";
    ASSERT_FALSE(logLines.empty());
    // In the order things happened: the stroke broke off, the stop, the end.
    ASSERT_GE(logLines.size(), 3u);
    EXPECT_EQ(logLines[logLines.size() - 3], "开始画第" + std::to_string(state.strokeCount) + "笔");
    EXPECT_EQ(logLines[logLines.size() - 2], "鼠标被移动，已停止画图");
    const platform::Point at = platform::cursorPosition();
    EXPECT_EQ(at.x, 20);
    EXPECT_EQ(at.y, 700) << "the pointer stays with the player";
}

}  // namespace
}  // namespace linemodex11
