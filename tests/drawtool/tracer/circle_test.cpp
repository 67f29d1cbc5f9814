// The ellipse outline of the circle command, and the circle drawn through the scan.
#include <algorithm>
#include <queue>
#include <set>
#include <utility>

#include "drawtool/tracing/ellipse.h"
#include "drawtool/tracing/tracer.h"
#include "tests/drawtool/tracer/tracer_fixture.h"

namespace tracertest {
namespace {
using drawtool::DrawEllipseOutline;

struct Box {
    int left, top, right, bottom;
};

common::Picture outlineIn(int size, Box box) {
    common::Picture picture(size, size);
    DrawEllipseOutline(picture, box.left, box.top, box.right, box.bottom, common::kBlack);
    return picture;
}

std::set<std::pair<int, int>> blackPixels(const common::Picture& picture) {
    std::set<std::pair<int, int>> pixels;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, y) == common::kBlack) pixels.insert({x, y});
    return pixels;
}

// Whether the white pixels reachable from the picture's bottom right corner (4-connected) leave some white
// pixel unreached: then the outline is closed around an inside.
bool enclosesWhite(const common::Picture& picture) {
    std::vector<char> seen(static_cast<std::size_t>(picture.width()) * picture.height(), 0);
    std::queue<std::pair<int, int>> todo;
    const int cx = picture.width() - 1, cy = picture.height() - 1;
    todo.push({cx, cy});
    seen[static_cast<std::size_t>(cy) * picture.width() + cx] = 1;
    while (!todo.empty()) {
        auto [x, y] = todo.front();
        todo.pop();
        const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (const auto& s : steps) {
            const int nx = x + s[0], ny = y + s[1];
            if (!picture.contains(nx, ny) || picture.pixel(nx, ny) != common::kWhite) continue;
            char& mark = seen[static_cast<std::size_t>(ny) * picture.width() + nx];
            if (!mark) {
                mark = 1;
                todo.push({nx, ny});
            }
        }
    }
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, y) == common::kWhite &&
                !seen[static_cast<std::size_t>(y) * picture.width() + x])
                return true;
    return false;
}

// Every outline pixel reaches every other through 8-neighbours.
bool connected(const std::set<std::pair<int, int>>& pixels) {
    if (pixels.empty()) return true;
    std::set<std::pair<int, int>> reached{*pixels.begin()};
    std::vector<std::pair<int, int>> todo{*pixels.begin()};
    while (!todo.empty()) {
        auto [x, y] = todo.back();
        todo.pop_back();
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (pixels.count({x + dx, y + dy}) && reached.insert({x + dx, y + dy}).second)
                    todo.push_back({x + dx, y + dy});
    }
    return reached.size() == pixels.size();
}

struct OutlineCase {
    Box box;
    bool closed;  // has an inside
};

TEST(EllipseOutline, SpansTheBoxWithoutItsRightAndBottomEdgesSymmetricAndConnected) {
    const OutlineCase cases[] = {
        {{2, 2, 20, 20}, true},  {{2, 2, 21, 21}, true},  {{3, 5, 43, 15}, true},
        {{5, 3, 15, 43}, true},  {{2, 2, 7, 6}, true},    {{4, 4, 5, 5}, false},
        {{4, 4, 6, 6}, false},   {{4, 4, 12, 5}, false},  {{4, 4, 5, 12}, false},
        {{1, 1, 50, 50}, true},  {{0, 0, 3, 3}, true},
    };
    for (const OutlineCase& c : cases) {
        const Box& b = c.box;
        const common::Picture picture = outlineIn(52, b);
        const auto pixels = blackPixels(picture);
        SCOPED_TRACE(::testing::Message() << b.left << "," << b.top << "-" << b.right << ","
                                          << b.bottom);
        ASSERT_FALSE(pixels.empty());
        int minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1;
        for (auto [x, y] : pixels) {
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
            // Mirror images across the box's middle lines.
            EXPECT_TRUE(pixels.count({b.left + b.right - 1 - x, y}));
            EXPECT_TRUE(pixels.count({x, b.top + b.bottom - 1 - y}));
        }
        EXPECT_EQ(minX, b.left);
        EXPECT_EQ(maxX, b.right - 1);
        EXPECT_EQ(minY, b.top);
        EXPECT_EQ(maxY, b.bottom - 1);
        EXPECT_TRUE(connected(pixels));
        EXPECT_EQ(enclosesWhite(picture), c.closed);
    }
}

TEST(EllipseOutline, IsOnePixelThinOnTheCircleOfTheTenPixelCase) {
    const common::Picture picture = outlineIn(23, {2, 2, 20, 20});
    const auto pixels = blackPixels(picture);
    // A circle is the same turned by a quarter.
    for (auto [x, y] : pixels) EXPECT_TRUE(pixels.count({y, x})) << x << "," << y;
    // The top and bottom rows are one flat run; every other row meets the outline on each side.
    for (int y = 2; y <= 19; ++y) {
        int runs = 0;
        for (int x = 0; x < 23; ++x)
            if (pixels.count({x, y}) && !pixels.count({x - 1, y})) ++runs;
        EXPECT_EQ(runs, y == 2 || y == 19 ? 1 : 2) << "row " << y;
    }
    // Thin: no 2x2 block of outline pixels.
    for (auto [x, y] : pixels)
        EXPECT_FALSE(pixels.count({x + 1, y}) && pixels.count({x, y + 1}) &&
                     pixels.count({x + 1, y + 1}))
            << x << "," << y;
}

TEST(EllipseOutline, SwappedCornersDrawTheSameAndAnEmptyBoxNothing) {
    EXPECT_EQ(outlineIn(30, {25, 20, 3, 4}), outlineIn(30, {3, 4, 25, 20}));
    EXPECT_EQ(outlineIn(10, {2, 2, 2, 9}), common::Picture(10, 10));
    EXPECT_EQ(outlineIn(10, {2, 5, 9, 5}), common::Picture(10, 10));
}

TEST(EllipseOutline, PixelsOutsideThePictureAreSkipped) {
    const common::Picture clipped = outlineIn(10, {-5, -5, 15, 15});
    const common::Picture whole = outlineIn(30, {5, 5, 25, 25});
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) EXPECT_EQ(clipped.pixel(x, y), whole.pixel(x + 10, y + 10));
}

using DrawCircleTest = TracerTest;

TEST_F(DrawCircleTest, TenPixelsApartTracesThe23PixelPictureAtStartPointMinusTen) {
    state.startPoint = {300, 200};
    state.secondPoint = {306, 208};  // 6-8-10
    state.speedText = "0";
    drawtool::DrawCircle(state);

    // Exactly the outline's pixels, each once, at StartPoint - (10, 10).
    const auto outline = blackPixels(outlineIn(23, {2, 2, 20, 20}));
    std::multiset<std::pair<int, int>> strokeMoves;
    const Events& events = recorded();
    for (std::size_t i = 1; i < events.size(); ++i)
        if (events[i].kind == InputEvent::Kind::Move &&
            events[i - 1].kind != InputEvent::Kind::Release)
            strokeMoves.insert({events[i].point.x - 290, events[i].point.y - 190});
    const std::set<std::pair<int, int>> drawn(strokeMoves.begin(), strokeMoves.end());
    EXPECT_EQ(drawn, outline);
    EXPECT_EQ(strokeMoves.size(), outline.size());

    // The scan finds the leftmost column's top pixel first.
    const auto first = *std::min_element(outline.begin(), outline.end());
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front(), InputEvent::move(290 + first.first, 190 + first.second));
    EXPECT_EQ(first.first, 2);
    EXPECT_EQ(logLines.back(), "图画已经画完，共用" + std::to_string(state.strokeCount) + "笔");
}

TEST_F(DrawCircleTest, DiameterAndRadiusRoundToTheNearestInteger) {
    // r = sqrt(2): d = round(2.83) = 3, R = 1, a box of one pixel; r = 1: d = 2, an empty box;
    // r = sqrt(5): d = round(4.47) = 4, R = 2. (Integer points never give an exact half.)
    struct Case {
        Point second;
        int radius;          // R: the origin is StartPoint - R
        bool drawsSomething;
    };
    const Case cases[] = {{{101, 101}, 1, true}, {{101, 100}, 1, false}, {{102, 101}, 2, true}};
    for (const Case& c : cases) {
        platform::memory::clearRecordedInput();
        state.startPoint = {100, 100};
        state.secondPoint = c.second;
        state.speedText = "0";
        drawtool::DrawCircle(state);
        if (!c.drawsSomething) {
            EXPECT_TRUE(recorded().empty());
            continue;
        }
        ASSERT_FALSE(recorded().empty());
        // The box starts at (2, 2): the first pixel found lies at 2 in the picture.
        EXPECT_EQ(recorded().front().point.x, 100 - c.radius + 2);
    }
}

TEST_F(DrawCircleTest, CornerOnOrAboveTheAntiDiagonalDrawsNothing) {
    state.startPoint = {5, 4};
    state.secondPoint = {15, 4};  // R = 10: the corner is (-5, -6)
    state.cancelRequested = 1;
    drawtool::DrawCircle(state);
    EXPECT_TRUE(recorded().empty());
    EXPECT_TRUE(logLines.empty());
    EXPECT_EQ(state.cancelRequested, 1);
}

TEST_F(DrawCircleTest, DragLinePressesAtStartAndReleasesAtSecondPoint) {
    state.startPoint = {10, 20};
    state.secondPoint = {300, 400};
    state.speedText = "x";  // no waits, so the speed is never read
    drawtool::DragLine(state);
    EXPECT_EQ(recorded(), (Events{InputEvent::move(10, 20), InputEvent::press(10, 20),
                                  InputEvent::move(300, 400), InputEvent::release(300, 400)}));
}

}  // namespace
}  // namespace tracertest
