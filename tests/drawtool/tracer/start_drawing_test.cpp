// F4 from a picture file, and F2 pressed while no drawing runs.
#include <filesystem>
#include <unistd.h>

#include "common/bmp.h"
#include "common/error.h"
#include "drawtool/preparation/preparation.h"
#include "drawtool/tracing/tracer.h"
#include "tests/drawtool/tracer/tracer_fixture.h"

namespace tracertest {
namespace {
using ::testing::ElementsAre;

class StartDrawingTest : public TracerTest {
protected:
    void SetUp() override {
        TracerTest::SetUp();
        folder = std::filesystem::temp_directory_path() /
                 ("tracer_test_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        std::filesystem::remove_all(folder);
        TracerTest::TearDown();
    }
    // The question picture as the console hands it over: a 24-bit BMP named "timu.bmp".
    std::string writeTimu(const common::Picture& picture) {
        const std::string path = (folder / "timu.bmp").string();
        common::writeBmpFile(path, picture);
        return path;
    }

    std::filesystem::path folder;
};

TEST_F(StartDrawingTest, F2WhileIdleEndsTheNextDrawingBeforeItsFirstStroke) {
    state.picturePath = writeTimu(pictureFrom({"....", ".##.", "...."}));
    state.startPoint = {40, 60};
    state.cancelRequested = 1;  // F2 while no drawing runs
    drawtool::StartDrawing(state, drawtool::PictureForDrawing(state));

    EXPECT_TRUE(recorded().empty());
    EXPECT_THAT(logLines, ElementsAre("图画已经画完，共用0笔"));
    EXPECT_EQ(state.cancelRequested, 0);

    // The next F4 draws.
    logLines.clear();
    drawtool::StartDrawing(state, drawtool::PictureForDrawing(state));
    EXPECT_EQ(recorded(), strokeEvents({40, 60}, run({1, 1}, {1, 0}, 2), 3));
    EXPECT_THAT(logLines, ElementsAre("开始画第1笔", "图画已经画完，共用1笔"));
}

TEST_F(StartDrawingTest, EmptyPathOrUnmarkedStartPointDrawsAndLogsNothing) {
    state.startPoint = {40, 60};
    drawtool::StartDrawing(state, drawtool::PictureForDrawing(state));
    state.picturePath = writeTimu(pictureFrom({"#"}));
    state.startPoint = {0, 0};
    drawtool::StartDrawing(state, drawtool::PictureForDrawing(state));
    EXPECT_TRUE(recorded().empty());
    EXPECT_TRUE(logLines.empty());
}

TEST_F(StartDrawingTest, UnreadablePictureEndsTheCommandBeforeAnyMouseOutput) {
    const std::string path = (folder / "timu.bmp").string();
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fputs("not a bitmap", f);
    std::fclose(f);
    state.picturePath = path;
    state.startPoint = {40, 60};
    EXPECT_THROW(drawtool::StartDrawing(state, drawtool::PictureForDrawing(state)), common::Error);
    EXPECT_TRUE(recorded().empty());
}

TEST_F(StartDrawingTest, OptionsChooseHollowThinAndQuickDraw) {
    // A filled 3x3 square: hollowed it loses its centre; thinned it keeps the centre alone;
    // with 秒画 columns 0, 2 and 4 of the picture are run, whatever the threshold.
    const common::Picture square = pictureFrom({".....", ".###.", ".###.", ".###.", "....."});
    state.picturePath = writeTimu(square);
    state.startPoint = {10, 10};
    state.speedText = "0";

    // The ring of 8: one stroke around to the right side, turning back at the corner, and the
    // bottom right corner left over for a second stroke.
    state.hollow = true;
    drawtool::StartDrawing(state, drawtool::PictureForDrawing(state));
    EXPECT_EQ(recorded(),
              concat({strokeEvents({10, 10}, {{1, 1}, {1, 2}, {1, 3}, {2, 3}, {3, 2}, {2, 1}, {3, 1}}, 0),
                      strokeEvents({10, 10}, {{3, 3}}, 0)}));
    platform::memory::clearRecordedInput();

    state.hollow = false;
    state.thin = true;
    drawtool::StartDrawing(state, drawtool::PictureForDrawing(state));
    EXPECT_EQ(recorded(), strokeEvents({10, 10}, {{2, 2}}, 0));
    platform::memory::clearRecordedInput();

    state.thin = false;
    state.quickDraw = true;
    drawtool::StartDrawing(state, drawtool::PictureForDrawing(state));
    EXPECT_EQ(recorded(), (Events{InputEvent::move(12, 11), InputEvent::press(12, 11),
                                  InputEvent::move(12, 14), InputEvent::release(12, 14)}));
}

}  // namespace
}  // namespace tracertest
