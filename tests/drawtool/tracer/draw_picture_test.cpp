// The scan and the walk: exact mouse sequences for small pictures, F2, the start point rule,
// the speed field and the threshold at 255.
#include <set>
#include <utility>

#include "common/error.h"
#include "drawtool/tracing/tracer.h"
#include "platform/input.h"
#include "tests/drawtool/tracer/tracer_fixture.h"

namespace tracertest {
namespace {
using drawtool::DrawPicture;
using ::testing::ElementsAre;

using DrawPictureTest = TracerTest;

TEST_F(DrawPictureTest, OneIsolatedPixelIsOneStrokeOfOnePixel) {
    common::Picture picture = pictureFrom({"...", ".#.", "..."});
    DrawPicture(state, picture, 100, 200);

    EXPECT_EQ(recorded(), (Events{InputEvent::move(101, 201), InputEvent::wait(3),
                                  InputEvent::press(101, 201), InputEvent::move(101, 201),
                                  InputEvent::release(101, 201)}));
    EXPECT_THAT(logLines, ElementsAre("开始画第1笔", "图画已经画完，共用1笔"));
    EXPECT_EQ(state.strokeCount, 1);
    EXPECT_FALSE(state.penIsDown);
    EXPECT_EQ(picture, common::Picture(3, 3)) << "traced pixels turn white";
}

TEST_F(DrawPictureTest, HorizontalLineIsFoundAtItsLeftEndAndDrawnLeftToRight) {
    common::Picture picture = pictureFrom({".......", ".#####.", "......."});
    DrawPicture(state, picture, 10, 20);

    EXPECT_EQ(recorded(), strokeEvents({10, 20}, run({1, 1}, {1, 0}, 5), 3));
    EXPECT_THAT(logLines, ElementsAre("开始画第1笔", "图画已经画完，共用1笔"));
}

TEST_F(DrawPictureTest, PlusSignIsThreeStrokesInTheWalksOrder) {
    // Two 11-pixel bars crossing at (6, 6).
    common::Picture picture = pictureFrom({
        ".............", "......#......", "......#......", "......#......", "......#......",
        "......#......", ".###########.", "......#......", "......#......", "......#......",
        "......#......", "......#......", ".............",
    });
    state.speedText = "0";
    DrawPicture(state, picture, 50, 50);

    // The left arm up to the pixel before the centre, diagonally into the upper bar (above the
    // centre comes before the centre), up to its top; then the centre and the lower half; then
    // the right arm.
    std::vector<Point> first = run({1, 6}, {1, 0}, 5);
    for (Point p : run({6, 5}, {0, -1}, 5)) first.push_back(p);
    const Events expected = concat({strokeEvents({50, 50}, first, 0),
                                    strokeEvents({50, 50}, run({6, 6}, {0, 1}, 6), 0),
                                    strokeEvents({50, 50}, run({7, 6}, {1, 0}, 5), 0)});
    EXPECT_EQ(recorded(), expected);
    EXPECT_THAT(logLines,
                ElementsAre("开始画第1笔", "开始画第2笔", "开始画第3笔", "图画已经画完，共用3笔"));
}

TEST_F(DrawPictureTest, PendingEventsRunOncePerScanPositionAndNeverDuringAStroke) {
    common::Picture picture = pictureFrom({"##.", "...", ".#."});
    std::vector<std::size_t> eventsAtCall;
    platform::setPendingEventsHook([&] { eventsAtCall.push_back(recorded().size()); });
    DrawPicture(state, picture, 1, 1);

    ASSERT_EQ(eventsAtCall.size(), 9u);
    // The first stroke (0,0)->(1,0) runs before the pump at (0,0); the second before (1,2)'s.
    const std::size_t first = strokeEvents({1, 1}, {{0, 0}, {1, 0}}, 3).size();
    const std::size_t second = strokeEvents({1, 1}, {{1, 2}}, 3).size();
    EXPECT_EQ(eventsAtCall,
              (std::vector<std::size_t>{first, first, first, first, first, first + second,
                                        first + second, first + second, first + second}));
}

struct CancelCase {
    const char* name;
    int cancelAtCall;  // the pump call at which F2 arrives (1 is the first)
    int strokesDrawn;
};

class CancelDuringDrawing : public TracerTest, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(CancelDuringDrawing, CurrentStrokeFinishesAndNoOtherStarts) {
    // Three strokes, one per column: column 0 rows 0..2, column 2 row 1, column 4 rows 1..2.
    common::Picture picture = pictureFrom({"#....", "#.#.#", "#...#"});
    int calls = 0;
    platform::setPendingEventsHook([&] {
        if (++calls == GetParam().cancelAtCall) state.cancelRequested = 1;
    });
    state.speedText = "0";
    DrawPicture(state, picture, 5, 5);

    const Events strokes[] = {strokeEvents({5, 5}, run({0, 0}, {0, 1}, 3), 0),
                              strokeEvents({5, 5}, {{2, 1}}, 0),
                              strokeEvents({5, 5}, run({4, 1}, {0, 1}, 2), 0)};
    Events expected;
    std::vector<std::string> expectedLog;
    for (int i = 0; i < GetParam().strokesDrawn; ++i) {
        expected.insert(expected.end(), strokes[i].begin(), strokes[i].end());
        expectedLog.push_back("开始画第" + std::to_string(i + 1) + "笔");
    }
    expectedLog.push_back("图画已经画完，共用" + std::to_string(GetParam().strokesDrawn) + "笔");

    EXPECT_EQ(recorded(), expected);
    EXPECT_EQ(logLines, expectedLog);
    EXPECT_EQ(calls, GetParam().cancelAtCall) << "the scan stops pumping once cancelled";
    EXPECT_EQ(state.cancelRequested, 0);
    EXPECT_EQ(state.strokeCount, GetParam().strokesDrawn);
    EXPECT_FALSE(platform::memory::leftButtonHeld());
}

INSTANTIATE_TEST_SUITE_P(F2, CancelDuringDrawing,
                         ::testing::Values(CancelCase{"AfterTheFirstStroke", 1, 1},
                                           CancelCase{"BetweenSecondAndThird", 9, 2},
                                           CancelCase{"AtTheLastPosition", 15, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DrawPictureTest, StartPointOnOrAboveTheAntiDiagonalDrawsAndLogsNothing) {
    const Point origins[] = {{0, 0}, {-5, 5}, {-10, 3}, {4, -4}};
    for (Point origin : origins) {
        common::Picture picture = pictureFrom({"#.", ".#"});
        state.cancelRequested = 1;
        state.strokeCount = 7;
        state.penIsDown = true;
        DrawPicture(state, picture, origin.x, origin.y);

        EXPECT_TRUE(recorded().empty()) << origin.x << "," << origin.y;
        EXPECT_TRUE(logLines.empty());
        EXPECT_EQ(state.cancelRequested, 1) << "left for the next drawing";
        EXPECT_EQ(state.strokeCount, 7);
        EXPECT_FALSE(state.penIsDown);
    }
}

TEST_F(DrawPictureTest, SpeedZeroDrawsWithoutWaitsAndANegativeSpeedWaitsNothing) {
    for (const char* speed : {"0", "-5", "-$10"}) {
        platform::memory::clearRecordedInput();
        common::Picture picture = pictureFrom({"...", "###"});
        state.speedText = speed;
        DrawPicture(state, picture, 1, 1);
        EXPECT_EQ(recorded(), strokeEvents({1, 1}, run({0, 1}, {1, 0}, 3), 0)) << speed;
    }
}

TEST_F(DrawPictureTest, SpeedTextIsReadInEveryNotation) {
    state.speedText = "$A";
    common::Picture picture = pictureFrom({"##"});
    DrawPicture(state, picture, 1, 1);
    EXPECT_EQ(recorded(), strokeEvents({1, 1}, run({0, 0}, {1, 0}, 2), 10));
}

TEST_F(DrawPictureTest, BadSpeedTextEndsTheDrawingAtTheFirstWaitBeforeAnyPress) {
    for (const char* speed : {"abc", " 3", "3 ", "", "1.5"}) {
        platform::memory::clearRecordedInput();
        logLines.clear();
        common::Picture picture = pictureFrom({".#"});
        state.speedText = speed;
        try {
            DrawPicture(state, picture, 10, 10);
            ADD_FAILURE() << "no error for '" << speed << "'";
        } catch (const common::Error& error) {
            EXPECT_EQ(std::string(error.what()),
                      "'" + std::string(speed) + "' is not a valid integer value");
        }
        EXPECT_EQ(recorded(), (Events{InputEvent::move(11, 10)})) << speed;
        EXPECT_TRUE(logLines.empty()) << "no closing line";
        EXPECT_FALSE(platform::memory::leftButtonHeld());
    }
}

TEST_F(DrawPictureTest, SpeedChangedDuringADrawingCountsFromTheNextPixel) {
    // Two strokes; between them the player types a bad speed: the first stroke is whole, the
    // second fails before its press, and the flag F2 might have set is not cleared.
    common::Picture picture = pictureFrom({"#.#", "#.#"});
    state.speedText = "2";
    int calls = 0;
    platform::setPendingEventsHook([&] {
        if (++calls == 1) {
            state.speedText = "x";
            state.cancelRequested = 2;  // not 1: the scan goes on
        }
    });
    EXPECT_THROW(DrawPicture(state, picture, 3, 3), common::Error);

    Events expected = strokeEvents({3, 3}, run({0, 0}, {0, 1}, 2), 2);
    expected.push_back(InputEvent::move(5, 3));
    EXPECT_EQ(recorded(), expected);
    EXPECT_THAT(logLines, ElementsAre("开始画第1笔"));
    EXPECT_EQ(state.cancelRequested, 2);
}

TEST_F(DrawPictureTest, ThresholdAt255DrawsEveryPixelOnceAndEnds) {
    // Every colour, white included, is dark at 255: the whole picture is drawn, each pixel once.
    common::Picture picture = pictureFrom({"....", ".#..", "...."});
    state.threshold = 255;
    state.speedText = "0";
    DrawPicture(state, picture, 20, 30);

    std::multiset<std::pair<int, int>> strokeMoves;
    const Events& events = recorded();
    for (std::size_t i = 0; i < events.size(); ++i) {
        // Inside a stroke every move follows the press or another stroke move.
        if (events[i].kind == InputEvent::Kind::Move && i > 0 &&
            events[i - 1].kind != InputEvent::Kind::Release)
            strokeMoves.insert({events[i].point.x - 20, events[i].point.y - 30});
    }
    std::multiset<std::pair<int, int>> everyPixel;
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 3; ++y) everyPixel.insert({x, y});
    EXPECT_EQ(strokeMoves, everyPixel);
    EXPECT_EQ(logLines.back(), "图画已经画完，共用" + std::to_string(state.strokeCount) + "笔");
    EXPECT_FALSE(platform::memory::leftButtonHeld());
}

TEST_F(DrawPictureTest, ThresholdRaisedTo255MidwayDoesNotRetraceWhitenedPixels) {
    // The first stroke whitens column 0 and column 1's pixel; raising the threshold afterwards
    // makes the untouched white pixels dark, but never the traced ones.
    common::Picture picture = pictureFrom({"#.", "##"});
    state.speedText = "0";
    int calls = 0;
    platform::setPendingEventsHook([&] {
        if (++calls == 1) state.threshold = 255;
    });
    DrawPicture(state, picture, 1, 1);

    const Events expected = concat({strokeEvents({1, 1}, {{0, 0}, {0, 1}, {1, 1}}, 0),
                                    strokeEvents({1, 1}, {{1, 0}}, 0)});
    EXPECT_EQ(recorded(), expected);
}

TEST_F(DrawPictureTest, MarkColourPixelsAreDrawnWhenDark) {
    // Pure red has luminance 76: dark at the default threshold.
    common::Picture picture = pictureFrom({"r"});
    DrawPicture(state, picture, 1, 1);
    EXPECT_EQ(recorded(), strokeEvents({1, 1}, {{0, 0}}, 3));
    state.threshold = 75;
    platform::memory::clearRecordedInput();
    common::Picture again = pictureFrom({"r"});
    DrawPicture(state, again, 1, 1);
    EXPECT_TRUE(recorded().empty());
}

TEST_F(DrawPictureTest, TraceStrokeOnItsOwnWalksFromTheGivenPixel) {
    common::Picture picture = pictureFrom({"###"});
    state.speedText = "1";
    platform::memory::placeCursor({8, 7});  // the caller has moved to the first pixel
    drawtool::TraceStroke(state, picture, 1, 0, 7, 7);
    // From the middle: the left neighbour comes first, and the walk never turns back.
    Events expected = strokeEvents({7, 7}, {{1, 0}, {0, 0}}, 1);
    expected.erase(expected.begin());  // the scan's move before the stroke is not the walk's
    EXPECT_EQ(recorded(), expected);
    EXPECT_EQ(picture.pixel(2, 0), common::kBlack);
    EXPECT_FALSE(state.penIsDown);
}

TEST_F(DrawPictureTest, FilledAreaIsWalkedInLongStrokesEachPixelOnce) {
    // A filled 400x300 area: zig-zag strokes of many thousand pixels each.
    common::Picture picture(400, 300);
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x) picture.setPixel(x, y, common::kBlack);
    platform::memory::setKeepInputEvents(false);
    state.speedText = "0";
    DrawPicture(state, picture, 1, 1);
    platform::memory::setKeepInputEvents(true);

    const auto counts = platform::memory::inputCounts();
    EXPECT_EQ(counts.presses, static_cast<std::size_t>(state.strokeCount));
    EXPECT_EQ(counts.moves, 120000u + counts.presses);
    EXPECT_EQ(picture, common::Picture(400, 300));
}

}  // namespace
}  // namespace tracertest
