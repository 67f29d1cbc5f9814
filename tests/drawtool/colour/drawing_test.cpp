// A drawing in colour on the memory desktop's recorded mouse: a click on each colour's swatch,
// then its strokes at line mode's pacing; F2, the failsafe and a swatch out of reach end it
// with the button up; the status bar names the colour and the stroke.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/error.h"
#include "drawtool/colour/colour_drawing.h"
#include "memory/memory_desktop.h"
#include "memory/memory_input.h"
#include "platform/backend.h"
#include "platform/input.h"
#include "platform/pending_events.h"
#include "tests/drawtool/colour/colour_fixture.h"
#include "tests/support/memory_desktop_test.h"

namespace colourtest {
namespace {
using platform::Point;
using platform::memory::InputEvent;
using Events = std::vector<InputEvent>;
using ::testing::HasSubstr;

class ColourDrawingTest : public testsupport::MemoryDesktopTest {
protected:
    void SetUp() override {
        MemoryDesktopTest::SetUp();
        state.log = [this](const std::string& line) { logLines.push_back(line); };
        state.showProgress = [this](const std::string& text) { progress.push_back(text); };
        state.pollHotKeys = [this] {
            if (++polls == actAtPoll && act) act();
        };
        // Brown's strokes: a segment and a dot; then red's one segment.
        plan.phases = {{1, {{{{0, 0}, {4, 0}}}, {{{2, 2}}}}}, {0, {{{{1, 5}, {3, 5}}}}}};
    }
    const Events& recorded() const { return platform::memory::recordedInput(); }

    drawtool::DrawToolState state;
    drawtool::ColourPlan plan;
    const std::vector<Point> swatches{{500, 600}, {520, 600}};
    std::vector<std::string> logLines, progress;
    int polls = 0, actAtPoll = 0;
    std::function<void()> act;
};

Events swatchClick(Point p) {
    return {InputEvent::move(p.x, p.y), InputEvent::wait(24), InputEvent::press(p.x, p.y), InputEvent::wait(24),
            InputEvent::release(p.x, p.y), InputEvent::wait(24)};
}

Events concat(std::initializer_list<Events> parts) {
    Events all;
    for (const Events& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

TEST_F(ColourDrawingTest, EachColourBeginsWithAClickOnItsSwatchThenItsStrokes) {
    drawtool::DrawInColour(state, plan, swatches, {100, 200});
    EXPECT_EQ(recorded(), concat({swatchClick({520, 600}),
                                  {InputEvent::move(100, 200), InputEvent::press(100, 200), InputEvent::move(104, 200),
                                   InputEvent::release(104, 200), InputEvent::move(102, 202),
                                   InputEvent::press(102, 202), InputEvent::release(102, 202)},
                                  swatchClick({500, 600}),
                                  {InputEvent::move(101, 205), InputEvent::press(101, 205), InputEvent::move(103, 205),
                                   InputEvent::release(103, 205)}}));
    EXPECT_THAT(logLines, ::testing::ElementsAre("换色：色块2", "开始画第1笔", "开始画第2笔", "换色：色块1", "开始画第3笔",
                                                 "彩色图画已经画完，共用3笔"));
    EXPECT_THAT(progress, ::testing::Contains(HasSubstr("第1/2色 已画0/3笔")));
    EXPECT_THAT(progress, ::testing::Contains(HasSubstr("第2/2色 已画2/3笔")));
    EXPECT_EQ(progress.back(), "已画3/3笔");
    EXPECT_FALSE(platform::leftButtonHeld());
}

TEST_F(ColourDrawingTest, StopsAndTheButtonIsUpOnEveryWayOut) {
    struct Case {
        const char* name;
        int atPoll;
        std::function<void(drawtool::DrawToolState&)> act;
        std::size_t strokesLogged;
    };
    // Polls: 1 before the swatch, 2 after the move to it, 3 before the first stroke, 4 at its
    // start, 5 before its second vertex (the button held).
    const Case cases[] = {
        {"F2 before the first stroke: it ends after it", 3, [](drawtool::DrawToolState& s) { s.cancelRequested = 1; }, 1},
        {"the player takes the mouse mid-stroke", 5,
         [](drawtool::DrawToolState&) { platform::memory::placeCursor({640, 480}); }, 1},
        {"an error mid-stroke", 5, [](drawtool::DrawToolState&) { throw common::Error("boom"); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::memory::desktop().reset();
        logLines.clear();
        polls = 0;
        actAtPoll = c.atPoll;
        act = [this, &c] { c.act(state); };
        try {
            drawtool::DrawInColour(state, plan, swatches, {100, 200});
        } catch (const common::Error&) {
        }
        EXPECT_FALSE(platform::leftButtonHeld());
        EXPECT_FALSE(state.penIsDown);
        EXPECT_EQ(std::count_if(logLines.begin(), logLines.end(),
                                [](const std::string& l) { return l.rfind("开始画第", 0) == 0; }),
                  static_cast<long>(c.strokesLogged));
        EXPECT_EQ(state.cancelRequested, 0);
        state.cancelRequested = 0;
    }
}

TEST_F(ColourDrawingTest, ASwatchOutOfReachIsSaidBeforeAnythingIsDrawn) {
    const std::vector<Point> offScreen{{500, 600}, {5000, 600}};
    try {
        drawtool::DrawInColour(state, plan, offScreen, {100, 200});
        FAIL() << "no error";
    } catch (const common::Error& error) {
        EXPECT_THAT(error.what(), HasSubstr("色块2"));
    }
    EXPECT_TRUE(recorded().empty());
    const std::vector<Point> tooFew{{500, 600}};
    EXPECT_THROW(drawtool::DrawInColour(state, plan, tooFew, {100, 200}), common::Error);
}

// The dark lines are those of the palette's darkest colour: a red disc is dark to the threshold,
// yet only its black ring is a line, thinned.
TEST(DarkLinesOf, OnlyWhatTheDarkestColourStandsForIsALine) {
    common::Picture picture(40, 40);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            const int d = (x - 20) * (x - 20) + (y - 20) * (y - 20);
            if (d <= 225) picture.setPixel(x, y, kRed);
            else if (d <= 289) picture.setPixel(x, y, kBlack);
        }
    drawtool::DrawToolState state;  // threshold 160: red is dark too
    const drawtool::PixelMask lines = drawtool::DarkLinesOf(state, picture, {kRed, kBlack, kWhite}, kWhite);
    EXPECT_FALSE(lines.at(20, 20)) << "the disc's middle is no line";
    EXPECT_GT(lines.count(), 60);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            if (lines.at(x, y)) {
                const int d = (x - 20) * (x - 20) + (y - 20) * (y - 20);
                EXPECT_TRUE(d > 225 && d <= 289) << x << "," << y;
            }
}

// The whole way from a picture: the reduced plan drawn at the start point clicks swatches only
// of colours the picture has and draws nothing where the canvas colour is.
TEST_F(ColourDrawingTest, APictureIsPlannedAndDrawnInItsColours) {
    common::Picture picture(20, 10);
    fillRect(picture, 0, 0, 10, 10, kRed);
    drawtool::ColourSettings colours{{{{0, 0}, kBlue}, {{0, 0}, kRed}, {{0, 0}, kBlack}}, 3, kWhite};
    state.threshold = 0;  // nothing dark: no lines
    const auto planned = drawtool::PlanColourDrawingAt(state, picture, colours, {100, 200});
    ASSERT_EQ(planned.phases.size(), 1u);
    EXPECT_EQ(planned.phases[0].swatch, 1);
    drawtool::DrawInColour(state, planned, {{500, 600}, {520, 600}, {540, 600}}, {100, 200});
    for (const InputEvent& e : recorded()) {
        if (e.kind == InputEvent::Kind::Press && e.point.y != 600) EXPECT_LT(e.point.x, 110);
    }
}

}  // namespace
}  // namespace colourtest
