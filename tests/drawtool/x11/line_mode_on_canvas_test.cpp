// Line mode through the real X11 mouse into the canvas program: on a canvas that joins every
// motion it paints exactly the pixel walk's pixels; on a canvas that takes the pointer once per
// 16 ms frame, as a browser's page does, it still does, where the pixel walk at speed 0 does not.
// The pause and the failsafe with the real pointer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "drawtool/line_drawing.h"
#include "drawtool/preparation.h"
#include "drawtool/tracer.h"
#include "platform/input.h"
#include "tests/support/canvas_client.h"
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

struct Fidelity {
    long meant = 0, painted = 0, hits = 0;
    double recall() const { return meant ? 100.0 * hits / meant : 100.0; }
    double precision() const { return painted ? 100.0 * hits / painted : 100.0; }
};

// The canvas against the pixels meant, laid at the margin; pixels beyond the picture count as
// painted wrongly.
Fidelity compare(const common::Picture& canvas, const drawtool::PixelMask& meant) {
    Fidelity f;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x) {
            const bool wanted = meant.at(x - kMargin, y - kMargin);
            const bool painted = canvas.pixel(x, y) == common::kBlack;
            f.meant += wanted;
            f.painted += painted;
            f.hits += wanted && painted;
        }
    return f;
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

    Fidelity draw(testsupport::CanvasWindow& canvas) {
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

TEST_F(LineModeOnCanvas, OnACanvasJoiningEveryMotionItPaintsExactlyThePixelWalksPixels) {
    auto canvas = openCanvas(0);
    state.frameMilliseconds = 1;  // every motion is taken: no need to wait for frames
    const Fidelity f = draw(*canvas);
    EXPECT_EQ(f.hits, f.meant);
    EXPECT_EQ(f.painted, f.meant);

    // The pixel walk, for the same pixels.
    canvas->clear();
    state.lineMode = false;
    const Fidelity walk = draw(*canvas);
    EXPECT_EQ(walk.hits, f.meant);
    EXPECT_EQ(walk.painted, f.meant);
}

TEST_F(LineModeOnCanvas, OnACanvasTakingOnePositionPerFrameItStillPaintsThePicture) {
    auto canvas = openCanvas(16);
    const Fidelity lines = draw(*canvas);
    const long presses = std::count_if(logLines.begin(), logLines.end(),
                                       [](const std::string& l) { return l.rfind("开始画第", 0) == 0; });
    std::printf("line mode on a 16 ms frame canvas: %ld strokes, recall %.2f%%, precision %.2f%%\n", presses,
                lines.recall(), lines.precision());
    // A frame missed on a loaded machine merges two positions into a short chord: a pixel or two.
    EXPECT_GE(lines.recall(), 99.0);
    EXPECT_GE(lines.precision(), 99.0);

    // The pixel walk at speed 0 sends many positions per frame: the canvas cuts across them.
    canvas->clear();
    state.lineMode = false;
    const Fidelity walk = draw(*canvas);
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
    const Fidelity f = draw(*canvas);
    EXPECT_EQ(pausedLooks, 3);
    EXPECT_FALSE(heldWhilePaused);
    EXPECT_EQ(f.hits, f.meant);
    EXPECT_EQ(f.painted, f.meant) << "resumed with a press where it stood, nothing drawn to the player's place";
}

TEST_F(LineModeOnCanvas, ThePlayerMovingTheMouseEndsTheDrawingWithTheButtonUp) {
    auto canvas = openCanvas(0);
    state.frameMilliseconds = 1;
    int polls = 0;
    state.pollHotKeys = [&] {
        if (++polls == 40) movePointerElsewhere(20, 700);
    };
    const Fidelity f = draw(*canvas);
    EXPECT_FALSE(buttonHeld());
    EXPECT_LT(f.hits, f.meant) << "the drawing ended early";
    ASSERT_FALSE(logLines.empty());
    EXPECT_NE(std::find(logLines.begin(), logLines.end(), "鼠标被移动，已停止画图"), logLines.end());
    const platform::Point at = platform::cursorPosition();
    EXPECT_EQ(at.x, 20);
    EXPECT_EQ(at.y, 700) << "the pointer stays with the player";
}

}  // namespace
}  // namespace linemodex11
