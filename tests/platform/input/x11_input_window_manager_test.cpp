// The X11 mouse under a window manager, into an ordinary managed canvas that asks for motion only
// while a button is held: the window manager grabs the button over client windows (to focus and
// raise on a click), and every release must still reach the canvas before the next move.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/input.h"
#include "tests/support/canvas_client.h"
#include "tests/support/x11_backend_environment.h"

namespace inputwm {
namespace {

const auto* environment = ::testing::AddGlobalTestEnvironment(
    new testsupport::X11BackendEnvironment(1280, 720, testsupport::Desktop::Openbox));

struct Dabs {
    const char* name;
    std::vector<platform::Point> path;  // offsets from the dab's start, each a neighbour of the last
    bool samePointMove;                 // a move to the point just pressed, as a stroke's first pixel makes
};

class DabsInARow : public ::testing::TestWithParam<Dabs> {};

// Twenty short strokes 9 pixels apart, each pressed right after its move and released at once:
// the canvas must paint each along its path and alone, never the line from one to the next.
TEST_P(DabsInARow, EachStrokeArrivesWholeAndEveryReleaseBeforeTheNextMove) {
    const Dabs dabs = GetParam();
    testsupport::CanvasWindow canvas(200, 150, 300, 60, testsupport::CanvasKind::Managed);
    constexpr int kCount = 20, kStep = 9, kRow = 30, kFirst = 10;
    std::set<std::pair<int, int>> meant;  // canvas pixels
    for (int i = 0; i < kCount; ++i) {
        const platform::Point start{canvas.left() + kFirst + i * kStep, canvas.top() + kRow};
        platform::setCursorPosition(start);
        platform::waitMilliseconds(3);
        platform::pressLeftButton();
        if (dabs.samePointMove) platform::setCursorPosition(start);
        for (const platform::Point offset : dabs.path) {
            meant.insert({kFirst + i * kStep + offset.x, kRow + offset.y});
            if (offset != platform::Point{0, 0}) platform::setCursorPosition({start.x + offset.x, start.y + offset.y});
        }
        platform::releaseLeftButton();
    }

    const common::Picture picture = canvas.picture();
    int missing = 0, stray = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const bool painted = picture.pixel(x, y) == common::kBlack;
            const bool expected = meant.count({x, y}) > 0;
            missing += expected && !painted;
            stray += painted && !expected;
        }
    EXPECT_EQ(missing, 0);
    EXPECT_EQ(stray, 0);

    // In order: each press, then only its own motions and its release.
    int presses = 0, releases = 0;
    platform::Point pressedAt{};
    for (const auto& e : canvas.events()) {
        if (e.kind == "press") {
            ++presses;
            pressedAt = e.at;
            EXPECT_EQ(presses, releases + 1) << "a press before the last release";
            continue;
        }
        EXPECT_EQ(presses, releases + 1) << e.kind << " while no button is held";
        const int dx = e.at.x - pressedAt.x, dy = e.at.y - pressedAt.y;
        bool onPath = false;
        for (const platform::Point offset : dabs.path) onPath |= offset == platform::Point{dx, dy};
        EXPECT_TRUE(onPath) << e.kind << " of the stroke pressed at " << pressedAt.x << ","
                            << pressedAt.y << " arrived at " << e.at.x << "," << e.at.y;
        if (e.kind == "release") ++releases;
    }
    EXPECT_EQ(presses, kCount);
    EXPECT_EQ(releases, kCount);
}

INSTANTIATE_TEST_SUITE_P(
    Dabs, DabsInARow,
    ::testing::Values(Dabs{"PointWithSamePointMove", {{0, 0}}, true},
                      Dabs{"PointAlone", {{0, 0}}, false},
                      Dabs{"StraightStroke", {{0, 0}, {1, 0}, {2, 0}}, true},
                      Dabs{"BentStroke", {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {3, 2}, {2, 3}, {1, 3}}, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace inputwm
