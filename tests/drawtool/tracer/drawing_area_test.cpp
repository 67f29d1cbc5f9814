// Where the pen may go down: the memory desktop's screen is 1920 x 1080, and the tool's own
// window is kept clear. Strokes and 秒画 runs lift the pen where they leave that area and put it
// down again where they come back; nothing is pressed, moved or released outside it.
#include "drawtool/tracing/tracer.h"
#include "tests/drawtool/tracer/tracer_fixture.h"

namespace tracertest {
namespace {
using drawtool::DrawPicture;
using drawtool::QuickDraw;
using drawtool::ScreenRect;
using ::testing::ElementsAre;

common::Picture horizontalLine(int length) {
    common::Picture picture(length, 1);
    for (int x = 0; x < length; ++x) picture.setPixel(x, 0, common::kBlack);
    return picture;
}

class DrawingAreaTest : public TracerTest {
protected:
    void keepClear(ScreenRect window) {
        state.ownWindowArea = [window] { return window; };
    }
};

TEST_F(DrawingAreaTest, StrokeRunningOffTheRightEdgeIsLiftedAtTheEdge) {
    common::Picture picture = horizontalLine(8);  // screen x 1915 to 1922
    state.speedText = "0";
    DrawPicture(state, picture, 1915, 100);
    EXPECT_EQ(recorded(), strokeEvents({1915, 100}, run({0, 0}, {1, 0}, 5), 0));
    EXPECT_THAT(logLines, ElementsAre("开始画第1笔", "图画已经画完，共用1笔"));
    EXPECT_FALSE(platform::memory::leftButtonHeld());
}

TEST_F(DrawingAreaTest, StrokeComingOnFromTheLeftIsPressedWhereItArrives) {
    common::Picture picture = horizontalLine(6);  // screen x -3 to 2
    state.speedText = "0";
    DrawPicture(state, picture, -3, 100);
    EXPECT_EQ(recorded(), strokeEvents({-3, 100}, run({3, 0}, {1, 0}, 3), 0));
}

TEST_F(DrawingAreaTest, StrokeCrossingTheToolsWindowIsLiftedOverItAndWaitsBeforeComingDown) {
    keepClear({100, 0, 50, 50});
    common::Picture picture = horizontalLine(60);  // screen x 95 to 154 at y 10
    DrawPicture(state, picture, 95, 10);
    EXPECT_EQ(recorded(), concat({strokeEvents({95, 10}, run({0, 0}, {1, 0}, 5), 3),
                                  strokeEvents({95, 10}, run({55, 0}, {1, 0}, 5), 3)}));
    EXPECT_THAT(logLines, ElementsAre("开始画第1笔", "图画已经画完，共用1笔"));
}

TEST_F(DrawingAreaTest, PictureWhollyBelowTheScreenDrawsNothingButItsStrokesAreWalked) {
    common::Picture picture = pictureFrom({"##.", "...", ".#."});
    DrawPicture(state, picture, 500, 1080);
    EXPECT_TRUE(recorded().empty());
    EXPECT_THAT(logLines, ElementsAre("开始画第1笔", "开始画第2笔", "图画已经画完，共用2笔"));
    EXPECT_EQ(picture, common::Picture(3, 3)) << "walked pixels turn white as drawn ones do";
}

TEST_F(DrawingAreaTest, QuickDrawRunCrossingTheToolsWindowIsLiftedOverIt) {
    keepClear({100, 50, 50, 3});  // screen rows 50 to 52 of column 120
    common::Picture picture(2, 11);
    for (int y = 0; y < 10; ++y) picture.setPixel(0, y, common::kBlack);
    QuickDraw(state, picture, 120, 45);
    EXPECT_EQ(recorded(), (Events{
                              InputEvent::move(120, 45), InputEvent::press(120, 45),
                              InputEvent::move(120, 49), InputEvent::release(120, 49),
                              InputEvent::move(120, 53), InputEvent::press(120, 53),
                              InputEvent::move(120, 55), InputEvent::release(120, 55),
                          }));
}

TEST_F(DrawingAreaTest, QuickDrawRunsBeyondTheEdgesAreLeftOut) {
    // Column 0 at x 1918 runs off the bottom (released on the last row); column 2 at x 1920 lies
    // beyond the right edge.
    common::Picture picture(4, 10);
    for (int y = 2; y < 9; ++y) {
        picture.setPixel(0, y, common::kBlack);
        picture.setPixel(2, y, common::kBlack);
    }
    QuickDraw(state, picture, 1918, 1073);  // rows 1075 to 1079 on the screen, 1080 to 1081 off
    EXPECT_EQ(recorded(), (Events{InputEvent::move(1918, 1075), InputEvent::press(1918, 1075),
                                  InputEvent::move(1918, 1079), InputEvent::release(1918, 1079)}));
}

}  // namespace
}  // namespace tracertest
