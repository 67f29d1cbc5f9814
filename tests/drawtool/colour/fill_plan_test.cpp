// The fill plan: strokes a brush width apart that keep the brush inside its region and cover
// it, the colours and regions biggest first, the dark lines last in the darkest colour, a swatch
// click before each colour, and nothing where the pen may not go.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "drawtool/colour/fill_plan.h"
#include "tests/drawtool/colour/colour_fixture.h"

namespace colourtest {
namespace {
using drawtool::PixelMask;
using platform::Point;

PixelMask everywhere(int width, int height) {
    PixelMask mask(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) mask.set(x, y);
    return mask;
}

std::vector<std::vector<Point>> verticesOf(const std::vector<drawtool::LineStroke>& strokes) {
    std::vector<std::vector<Point>> all;
    for (const auto& s : strokes) all.push_back(s.vertices);
    return all;
}

TEST(FillStrokes, ARectangleIsFilledRowsABrushWidthApartInsideItsEdge) {
    // Red 10 x 7 at (1, 1) on the canvas; a brush 3 wide reaches 1 px beside its centre line.
    common::Picture picture(12, 9);
    fillRect(picture, 1, 1, 10, 7, kRed);
    const auto reduced = drawtool::ReducePicture(picture, {kRed}, kWhite, 3);
    const auto regions = drawtool::FindRegions(reduced);
    const int red = regions.label[1 * 12 + 1];
    const auto strokes = verticesOf(drawtool::FillStrokes(regions, 12, 9, red, 3));
    ASSERT_GE(strokes.size(), 3u);
    EXPECT_EQ(strokes[0], (std::vector<Point>{{2, 3}, {9, 3}}));
    EXPECT_EQ(strokes[1], (std::vector<Point>{{2, 6}, {9, 6}}));
    // Then round the edge, on the rows' pixels (x 2..9, y 2..6).
    ASSERT_GT(strokes.size(), 2u);
    for (std::size_t i = 2; i < strokes.size(); ++i)
        for (Point p : strokes[i]) {
            EXPECT_TRUE(p.x >= 2 && p.x <= 9 && p.y >= 2 && p.y <= 6) << p.x << "," << p.y;
        }
}

// What a brush of the width paints along the strokes: every pixel whose centre lies within half
// the width of a stroke's segment (one whose centre lies on the brush's edge is painted by half,
// which a neighbouring region's border pixel may be).
PixelMask brushPaint(const std::vector<drawtool::LineStroke>& strokes, int width, int height, int brush) {
    PixelMask painted(width, height);
    const double half = brush / 2.0;
    auto segment = [&](Point a, Point b) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const double dx = b.x - a.x, dy = b.y - a.y, len = dx * dx + dy * dy;
                double t = len > 0 ? ((x - a.x) * dx + (y - a.y) * dy) / len : 0;
                t = std::clamp(t, 0.0, 1.0);
                const double ex = a.x + t * dx - x, ey = a.y + t * dy - y;
                if (ex * ex + ey * ey < half * half) painted.set(x, y);
            }
    };
    for (const auto& stroke : strokes) {
        segment(stroke.vertices.front(), stroke.vertices.front());
        for (std::size_t i = 1; i < stroke.vertices.size(); ++i) segment(stroke.vertices[i - 1], stroke.vertices[i]);
    }
    return painted;
}

// The brush paints nothing farther than a pixel beyond the region (the edge stroke may run a
// pixel beside its way, over the neighbour's border pixel), and covers the region but for its
// outermost pixel.
TEST(FillStrokes, TheBrushStaysWithinAPixelAndCoversMostOfAnyShape) {
    struct Case {
        const char* name;
        int brush;
        std::function<bool(int, int)> inside;
    };
    const Case cases[] = {
        {"a disc, brush 5", 5, [](int x, int y) { return (x - 30) * (x - 30) + (y - 25) * (y - 25) <= 400; }},
        {"an L, brush 7", 7, [](int x, int y) { return (x >= 5 && x < 20 && y >= 5 && y < 45) || (x >= 5 && x < 55 && y >= 30 && y < 45); }},
        {"a slanted band, brush 4", 4, [](int x, int y) { return std::abs(y - x / 2 - 10) <= 6 && x > 2 && x < 57; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        common::Picture picture(60, 50);
        long area = 0;
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < 60; ++x)
                if (c.inside(x, y)) {
                    picture.setPixel(x, y, kBlue);
                    ++area;
                }
        const auto regions = drawtool::FindRegions(drawtool::ReducePicture(picture, {kBlue}, kWhite, c.brush));
        int blue = -1;
        for (std::size_t r = 0; r < regions.indexOf.size(); ++r)
            if (regions.indexOf[r] == 0) blue = static_cast<int>(r);
        ASSERT_GE(blue, 0);
        const auto strokes = drawtool::FillStrokes(regions, 60, 50, blue, c.brush);
        const PixelMask painted = brushPaint(strokes, 60, 50, c.brush);
        // What counts is the shape but for its outermost pixel, as a canvas's edges are soft.
        auto deepInside = [&](int x, int y) {
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (!c.inside(x + dx, y + dy)) return false;
            return true;
        };
        auto besideShape = [&](int x, int y) {
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (c.inside(x + dx, y + dy)) return true;
            return false;
        };
        long outside = 0, deep = 0, deepCovered = 0;
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < 60; ++x) {
                if (painted.at(x, y) && !besideShape(x, y)) ++outside;
                if (deepInside(x, y)) {
                    ++deep;
                    deepCovered += painted.at(x, y);
                }
            }
        EXPECT_EQ(outside, 0);
        EXPECT_GE(deepCovered, deep * 95 / 100) << deepCovered << " of " << deep << " (area " << area << ")";
    }
}

// At the picture's edge the brush touches nothing beyond it, not even by half: what lies there is
// the game's canvas, where a half-painted pixel is a stray mark.
TEST(FillStrokes, AtThePicturesEdgeTheBrushTouchesNothingBeyond) {
    for (int brush : {2, 4, 5, 10}) {
        SCOPED_TRACE(brush);
        common::Picture picture(40, 30);
        fillRect(picture, 0, 0, 40, 30, kGreen);
        const auto regions = drawtool::FindRegions(drawtool::ReducePicture(picture, {kGreen}, kWhite, brush));
        const auto strokes = drawtool::FillStrokes(regions, 40, 30, 0, brush);
        ASSERT_FALSE(strokes.empty());
        const double half = brush / 2.0;
        for (const auto& stroke : strokes)
            for (Point p : stroke.vertices) {
                EXPECT_GE(p.x - half, -0.5) << p.x << "," << p.y;
                EXPECT_GE(p.y - half, -0.5) << p.x << "," << p.y;
                EXPECT_LE(p.x + half, 39.5) << p.x << "," << p.y;
                EXPECT_LE(p.y + half, 29.5) << p.x << "," << p.y;
            }
    }
}

// The edge strokes stay on the area and pass within a pixel of every edge pixel, also round a
// ragged edge (a disc with notches), where a long chord would cut a bump off.
TEST(TraceEdgeStrokes, SegmentsStayOnTheAreaAndHugEveryEdgePixel) {
    PixelMask area(40, 40), edge(40, 40);
    auto inside = [](int x, int y) {
        const int d = (x - 20) * (x - 20) + (y - 20) * (y - 20);
        const bool notch = (x > 28 && std::abs(y - 20) < 2) || (y < 10 && std::abs(x - 20) < 3);
        return d <= 225 && !notch;
    };
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            if (inside(x, y)) area.set(x, y);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            if (area.at(x, y) && (!area.at(x - 1, y) || !area.at(x + 1, y) || !area.at(x, y - 1) || !area.at(x, y + 1)))
                edge.set(x, y);
    const auto strokes = drawtool::TraceEdgeStrokes(area, edge);
    ASSERT_FALSE(strokes.empty());
    auto distanceToSegment = [](Point p, Point a, Point b) {
        const double dx = b.x - a.x, dy = b.y - a.y, len = dx * dx + dy * dy;
        const double t = len > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len, 0.0, 1.0) : 0.0;
        return std::hypot(a.x + t * dx - p.x, a.y + t * dy - p.y);
    };
    for (const auto& stroke : strokes)
        for (std::size_t i = 1; i < stroke.vertices.size(); ++i)
            EXPECT_TRUE(drawtool::SegmentStaysOn(area, stroke.vertices[i - 1], stroke.vertices[i]));
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            if (!edge.at(x, y)) continue;
            double nearest = 1e9;
            for (const auto& stroke : strokes) {
                nearest = std::min(nearest, distanceToSegment({x, y}, stroke.vertices.front(), stroke.vertices.front()));
                for (std::size_t i = 1; i < stroke.vertices.size(); ++i)
                    nearest = std::min(nearest, distanceToSegment({x, y}, stroke.vertices[i - 1], stroke.vertices[i]));
            }
            EXPECT_LE(nearest, 1.5) << x << "," << y;
        }
}

TEST(PlanColourDrawing, ColoursAndRegionsBiggestFirstThenTheLinesInTheDarkestColour) {
    // Green fills most; red has a big and a small region; brown is the darkest swatch.
    common::Picture picture(40, 20);
    fillRect(picture, 0, 0, 24, 20, kGreen);
    fillRect(picture, 26, 2, 6, 6, kRed);
    fillRect(picture, 26, 10, 12, 8, kRed);
    PixelMask lines(40, 20);
    for (int x = 2; x < 20; ++x) lines.set(x, 10);
    const std::vector<common::Colour> palette{kRed, kBrown, kGreen, kWhite};
    const auto plan = drawtool::PlanColourDrawing(picture, lines, palette, kWhite, 3, everywhere(40, 20));
    ASSERT_EQ(plan.phases.size(), 3u);
    EXPECT_EQ(plan.phases[0].swatch, 2);
    EXPECT_EQ(plan.phases[1].swatch, 0);
    EXPECT_EQ(plan.phases[2].swatch, 1) << "the lines, in brown";
    // The big red region (rows 11..16 inside) before the small one (rows 3..6).
    EXPECT_GE(plan.phases[1].strokes.front().vertices.front().y, 11);
    EXPECT_LE(plan.phases[1].strokes.back().vertices.front().y, 6);
    EXPECT_THAT(verticesOf(plan.phases[2].strokes), ::testing::ElementsAre(std::vector<Point>{{2, 10}, {19, 10}}));
    EXPECT_EQ(plan.strokeCount(), static_cast<std::int32_t>(plan.phases[0].strokes.size() +
                                                             plan.phases[1].strokes.size() + 1));
    // The preview: the reduction with the lines as wide as the brush.
    EXPECT_EQ(plan.preview.pixel(5, 5), kGreen);
    EXPECT_EQ(plan.preview.pixel(5, 11), kBrown);
    EXPECT_EQ(plan.preview.pixel(30, 12), kRed);
    EXPECT_EQ(plan.preview.pixel(35, 5), kWhite);
}

TEST(PlanColourDrawing, LinesInTheColourFilledLastNeedNoSecondClick) {
    common::Picture picture(20, 20);
    fillRect(picture, 0, 0, 20, 20, kBlack);
    PixelMask lines(20, 20);
    lines.set(3, 3);
    const auto plan = drawtool::PlanColourDrawing(picture, lines, {kBlack, kRed}, kWhite, 3, everywhere(20, 20));
    ASSERT_EQ(plan.phases.size(), 1u);
    EXPECT_EQ(plan.phases[0].swatch, 0);
    EXPECT_EQ(plan.phases[0].strokes.back().vertices, (std::vector<Point>{Point{3, 3}}));
}

TEST(PlanColourDrawing, NothingIsPlannedWhereThePenMayNotGo) {
    common::Picture picture(30, 10);
    fillRect(picture, 0, 0, 30, 10, kRed);
    PixelMask drawable = everywhere(30, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 15; x < 30; ++x) drawable.set(x, y, false);
    PixelMask lines(30, 10);
    for (int x = 0; x < 30; ++x) lines.set(x, 5);
    const auto plan = drawtool::PlanColourDrawing(picture, lines, {kRed, kBlack}, kWhite, 3, drawable);
    for (const auto& phase : plan.phases)
        for (const auto& stroke : phase.strokes)
            for (Point p : stroke.vertices) EXPECT_LT(p.x, 15);
    EXPECT_EQ(plan.preview.pixel(20, 2), kWhite);
}

TEST(PlanColourDrawing, ABlankPictureHasNothingToDraw) {
    const auto plan = drawtool::PlanColourDrawing(common::Picture(8, 8), PixelMask(8, 8), {kRed, kBlack}, kWhite, 3,
                                                  everywhere(8, 8));
    EXPECT_TRUE(plan.phases.empty());
    EXPECT_EQ(plan.frames(), 0);
}

}  // namespace
}  // namespace colourtest
