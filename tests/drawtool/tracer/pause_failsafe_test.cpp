// What both drawing modes share while a drawing runs: F3 pauses between two moves with the
// button up and resumes with a press at the same place, F2 while paused ends the drawing, the
// failsafe ends it when the player moves the mouse, a stop of the program lets the button go and
// the stroke carries on afterwards, no way out of a drawing leaves the button held, and the
// progress reaches the status bar.
#include <stdexcept>

#include "common/error.h"
#include "drawtool/tracing/tracer.h"
#include "memory/memory_input.h"
#include "platform/input.h"
#include "tests/drawtool/tracer/tracer_fixture.h"

namespace tracertest {
namespace {
using drawtool::DrawPicture;
using ::testing::ElementsAre;

// A bar of three pixels at (1..3, 1), then a lone pixel in a later column, too far from the bar
// for line mode to reach it within 1 px on the way.
common::Picture barAndDot() { return pictureFrom({".....", ".###.", ".....", ".....", "....#"}); }

struct ModeCase {
    const char* name;
    bool lineMode;
    // The mouse of barAndDot() at origin (100, 200), speed 0, 16 ms frames: line mode waits no
    // frame, as no stroke has a second segment.
    Events whole;
    // The call of pollHotKeys (counted from 1) that comes with the pen down on the bar's first
    // pixel, the events up to it, and the rest of the events after it.
    int penDownCall;
    Events before, after;
};

const Events kWalkBefore{InputEvent::move(101, 201), InputEvent::press(101, 201), InputEvent::move(101, 201)};
const Events kWalkAfter{InputEvent::move(102, 201), InputEvent::move(103, 201), InputEvent::release(103, 201),
                        InputEvent::move(104, 204), InputEvent::press(104, 204), InputEvent::move(104, 204),
                        InputEvent::release(104, 204)};
const Events kLineBefore{InputEvent::move(101, 201), InputEvent::press(101, 201)};
const Events kLineAfter{InputEvent::move(103, 201), InputEvent::release(103, 201), InputEvent::move(104, 204),
                        InputEvent::press(104, 204), InputEvent::release(104, 204)};

const ModeCase kModes[] = {
    {"pixel walk", false, concat({kWalkBefore, kWalkAfter}), 3, kWalkBefore, kWalkAfter},
    {"line mode", true, concat({kLineBefore, kLineAfter}), 3, kLineBefore, kLineAfter},
};

class PauseAndFailsafeTest : public TracerTest, public ::testing::WithParamInterface<ModeCase> {
protected:
    void SetUp() override {
        TracerTest::SetUp();
        state.speedText = "0";
        state.lineMode = GetParam().lineMode;
        // F3 or the player's hand come at the given call of the poll between two moves.
        state.pollHotKeys = [this] {
            if (++polls == actAtPoll && act) act();
        };
    }

    int polls = 0;
    int actAtPoll = 0;
    std::function<void()> act;
};

TEST_P(PauseAndFailsafeTest, UndisturbedTheMouseIsAsAlways) {
    common::Picture picture = barAndDot();
    DrawPicture(state, picture, 100, 200);
    EXPECT_EQ(recorded(), GetParam().whole);
    EXPECT_THAT(logLines, ElementsAre("开始画第1笔", "开始画第2笔", "图画已经画完，共用2笔"));
}

TEST_P(PauseAndFailsafeTest, F3StopsWithTheButtonUpAndResumesWithAPressAtTheSamePlace) {
    const ModeCase& mode = GetParam();
    actAtPoll = mode.penDownCall;
    act = [this] { state.pauseRequested = 1; };
    int pausedLooks = 0;
    Events whilePaused;
    state.waitWhilePaused = [&] {
        // The player uses the mouse meanwhile, then presses F3 again.
        whilePaused = recorded();
        platform::memory::placeCursor({700, 500});
        if (++pausedLooks == 3) state.pauseRequested = 0;
    };
    common::Picture picture = barAndDot();
    DrawPicture(state, picture, 100, 200);

    EXPECT_EQ(whilePaused, concat({mode.before, {InputEvent::release(101, 201)}})) << "paused with the button up";
    const Events resume = mode.lineMode ? Events{InputEvent::move(101, 201), InputEvent::wait(24),
                                                 InputEvent::press(101, 201), InputEvent::wait(24)}
                                        : Events{InputEvent::move(101, 201), InputEvent::press(101, 201)};
    EXPECT_EQ(recorded(), concat({mode.before, {InputEvent::release(101, 201)}, resume, mode.after}));
    EXPECT_THAT(logLines, ElementsAre("开始画第1笔", "开始画第2笔", "图画已经画完，共用2笔"));
    EXPECT_EQ(state.pauseRequested, 0);
}

// The resume of the pause test: back to the place, then the press (line mode waits a frame
// after each).
Events resumeEvents(const ModeCase& mode) {
    return mode.lineMode ? Events{InputEvent::move(101, 201), InputEvent::wait(24), InputEvent::press(101, 201),
                                  InputEvent::wait(24)}
                         : Events{InputEvent::move(101, 201), InputEvent::press(101, 201)};
}

TEST_P(PauseAndFailsafeTest, AStopOfTheProgramLetsGoAndTheStrokeCarriesOnWhereItStood) {
    const ModeCase& mode = GetParam();
    actAtPoll = mode.penDownCall;
    // SIGTSTP, then SIGCONT: the drawing's thread sleeps in between, and the player's hand moves.
    act = [] {
        platform::releaseHeldButtonForStop();
        platform::memory::placeCursor({700, 500});
        platform::resumePressesAfterStop();
    };
    common::Picture picture = barAndDot();
    DrawPicture(state, picture, 100, 200);

    EXPECT_EQ(recorded(), concat({mode.before, {InputEvent::release(101, 201)}, resumeEvents(mode), mode.after}));
    EXPECT_THAT(logLines, ElementsAre("开始画第1笔", "开始画第2笔", "图画已经画完，共用2笔"));
}

TEST_P(PauseAndFailsafeTest, APressWhileTheProgramStopsIsMadeAgainOnceItRuns) {
    const ModeCase& mode = GetParam();
    // The stop comes between the poll before the first press and the press itself.
    actAtPoll = mode.penDownCall - 1;
    act = [] { platform::releaseHeldButtonForStop(); };
    // It runs again at the next poll.
    state.pollHotKeys = [&, inner = state.pollHotKeys] {
        inner();
        if (polls == mode.penDownCall) platform::resumePressesAfterStop();
    };
    common::Picture picture = barAndDot();
    DrawPicture(state, picture, 100, 200);

    Events before = mode.before;
    std::erase(before, InputEvent::press(101, 201));  // dropped: nothing reached the screen
    EXPECT_EQ(recorded(), concat({before, resumeEvents(mode), mode.after}));
    EXPECT_FALSE(platform::memory::leftButtonHeld());
}

TEST_P(PauseAndFailsafeTest, AnErrorInTheMiddleOfAStrokeLeavesTheButtonUp) {
    const ModeCase& mode = GetParam();
    actAtPoll = mode.penDownCall;
    act = [] { throw std::runtime_error("in the middle of a stroke"); };
    common::Picture picture = barAndDot();
    EXPECT_THROW(DrawPicture(state, picture, 100, 200), std::runtime_error);

    EXPECT_EQ(recorded(), concat({mode.before, {InputEvent::release(101, 201)}}));
    EXPECT_FALSE(platform::memory::leftButtonHeld());
    EXPECT_FALSE(state.penIsDown);
}

TEST_P(PauseAndFailsafeTest, F2WhilePausedEndsTheDrawingWithTheButtonUp) {
    const ModeCase& mode = GetParam();
    actAtPoll = mode.penDownCall;
    act = [this] { state.pauseRequested = 1; };
    state.waitWhilePaused = [this] { state.cancelRequested = 1; };
    common::Picture picture = barAndDot();
    DrawPicture(state, picture, 100, 200);

    EXPECT_EQ(recorded(), concat({mode.before, {InputEvent::release(101, 201)}}));
    EXPECT_FALSE(platform::memory::leftButtonHeld());
    EXPECT_THAT(logLines, ElementsAre("开始画第1笔", "图画已经画完，共用1笔"));
    EXPECT_EQ(state.cancelRequested, 0);
    EXPECT_EQ(state.pauseRequested, 0);
}

TEST_P(PauseAndFailsafeTest, ThePlayerMovingTheMouseEndsTheDrawingAtOnce) {
    const ModeCase& mode = GetParam();
    actAtPoll = mode.penDownCall;
    act = [] { platform::memory::placeCursor({640, 480}); };
    common::Picture picture = barAndDot();
    DrawPicture(state, picture, 100, 200);

    EXPECT_EQ(recorded(), concat({mode.before, {InputEvent::release(640, 480)}}));
    EXPECT_FALSE(platform::memory::leftButtonHeld());
    // In the order things happened: the stroke broke off, then the stop.
    EXPECT_THAT(logLines, ElementsAre("开始画第1笔", "鼠标被移动，已停止画图", "图画已经画完，共用1笔"));
}

TEST_P(PauseAndFailsafeTest, AFailsafeStopCountsTheStrokeItBrokeOffInTheStatus) {
    std::vector<std::string> shown;
    state.showProgress = [&](const std::string& text) { shown.push_back(text); };
    actAtPoll = GetParam().penDownCall;
    act = [] { platform::memory::placeCursor({640, 480}); };
    common::Picture picture = barAndDot();
    DrawPicture(state, picture, 100, 200);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), "鼠标被移动，已停止 1/2笔");
}

TEST_P(PauseAndFailsafeTest, WithTheFailsafeOffTheDrawingGoesOnWherePutNext) {
    const ModeCase& mode = GetParam();
    state.failsafe = false;
    actAtPoll = mode.penDownCall;
    act = [] { platform::memory::placeCursor({640, 480}); };
    common::Picture picture = barAndDot();
    DrawPicture(state, picture, 100, 200);
    EXPECT_EQ(recorded(), mode.whole);
}

TEST_P(PauseAndFailsafeTest, ProgressCountsTheStrokesBeforeTheFirstPressAndEndsWithAllDrawn) {
    std::vector<std::pair<std::string, std::size_t>> shown;  // text, mouse events before it
    state.showProgress = [&](const std::string& text) { shown.emplace_back(text, recorded().size()); };
    state.speedText = "3";
    common::Picture picture = barAndDot();
    DrawPicture(state, picture, 100, 200);

    ASSERT_GE(shown.size(), 2u);
    // Pixel walk: 4 pixels at 3 ms; line mode waits no frame (no stroke has a second segment).
    const std::string first = GetParam().lineMode ? "已画0/2笔 剩0秒" : "已画0/2笔 剩1秒";
    EXPECT_EQ(shown.front(), std::make_pair(first, std::size_t{0}));
    EXPECT_EQ(shown.back().first, "已画2/2笔");
}

// The speed field emptied or mistyped while the pen was lifted: the walk says so before it
// presses again, never with the button held.
struct BadSpeedCase {
    const char* name;
    const char* speed;
    bool stop;  // lifted by a stop of the program (else by F3)
};

void PrintTo(const BadSpeedCase& c, std::ostream* out) { *out << c.name; }

class BadSpeedOnResumeTest : public TracerTest, public ::testing::WithParamInterface<BadSpeedCase> {};

TEST_P(BadSpeedOnResumeTest, IsReportedBeforeThePressWithTheButtonUp) {
    const BadSpeedCase& c = GetParam();
    state.speedText = "0";
    int polls = 0;
    state.pollHotKeys = [&] {
        if (++polls != 3) return;  // the bar's second pixel, pen down
        if (c.stop) {
            platform::releaseHeldButtonForStop();
            state.speedText = c.speed;
            platform::resumePressesAfterStop();
        } else {
            state.pauseRequested = 1;
        }
    };
    state.waitWhilePaused = [&] {
        state.speedText = c.speed;
        state.pauseRequested = 0;
    };
    common::Picture picture = barAndDot();
    try {
        DrawPicture(state, picture, 100, 200);
        ADD_FAILURE() << "the drawing went on";
    } catch (const common::Error& error) {
        EXPECT_EQ(std::string(error.what()), "'" + std::string(c.speed) + "' is not a valid integer value");
    }
    EXPECT_EQ(recorded(), concat({kWalkBefore, {InputEvent::release(101, 201)}})) << "no press after the release";
    EXPECT_FALSE(platform::memory::leftButtonHeld());
    EXPECT_EQ(state.pauseRequested, 0);
}

INSTANTIATE_TEST_SUITE_P(Speeds, BadSpeedOnResumeTest,
                         ::testing::Values(BadSpeedCase{"LetterAfterF3", "x", false},
                                           BadSpeedCase{"EmptyAfterF3", "", false},
                                           BadSpeedCase{"LetterAfterAStop", "x", true},
                                           BadSpeedCase{"EmptyAfterAStop", "", true}),
                         [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Modes, PauseAndFailsafeTest, ::testing::ValuesIn(kModes),
                         [](const auto& info) { return info.param.lineMode ? "LineMode" : "PixelWalk"; });

TEST_F(TracerTest, ProgressIsShownAtMostTenTimesASecond) {
    // Thousands of pixels at speed 0 take a few milliseconds: the first word and the last.
    std::vector<std::string> shown;
    state.showProgress = [&](const std::string& text) { shown.push_back(text); };
    state.speedText = "0";
    common::Picture picture(60, 60);
    for (int x = 0; x < 60; x += 2)
        for (int y = 0; y < 60; ++y) picture.setPixel(x, y, common::kBlack);
    DrawPicture(state, picture, 10, 10);
    EXPECT_LE(shown.size(), 4u);
    EXPECT_EQ(shown.front(), "已画0/30笔 剩0秒");
    EXPECT_EQ(shown.back(), "已画30/30笔");
}

}  // namespace
}  // namespace tracertest
