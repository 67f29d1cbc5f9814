// Line mode: segments that any surface paints the same way, strokes within 1 px of the pixel
// walk's pixels on random and real pictures (also where a page joins two positions into one),
// frames waited only between the moves of a held button, and the mouse of small figures.
#include <filesystem>
#include <random>
#include <set>
#include <utility>

#include "drawtool/line_mode/line_drawing.h"
#include "drawtool/line_mode/line_plan.h"
#include "drawtool/preparation/preparation.h"
#include "drawtool/tracing/tracer.h"
#include "memory/memory_desktop.h"
#include "tests/drawtool/tracer/surface.h"
#include "tests/drawtool/tracer/tracer_fixture.h"

namespace tracertest {
namespace {
using drawtool::DrawPicture;
using drawtool::PixelMask;
using ::testing::ElementsAre;

// Every segment from the origin to a point of a 15 x 15 box: what the surfaces paint lies among
// its candidates, and what counts as surely painted is painted by both roundings.
TEST(SegmentPixels, CandidatesHoldWhatEitherRoundingPaintsAndSurePixelsArePaintedByBoth) {
    const Point a{0, 0};
    for (int bx = -7; bx <= 7; ++bx)
        for (int by = -7; by <= 7; ++by) {
            const Point b{bx, by};
            SCOPED_TRACE(testing::Message() << "to (" << bx << ", " << by << ")");
            std::set<std::pair<int, int>> candidates, sure;
            drawtool::ForEachSegmentPixel(a, b, [&](Point p, bool isSure) {
                candidates.insert({p.x, p.y});
                if (isSure) sure.insert({p.x, p.y});
            });
            for (Rounding rounding : {Rounding::FromStart, Rounding::FromEnd}) {
                std::set<std::pair<int, int>> painted;
                for (Point p : surfaceLine(a, b, rounding)) painted.insert({p.x, p.y});
                for (const auto& p : painted) EXPECT_TRUE(candidates.count(p)) << p.first << "," << p.second;
                for (const auto& p : sure) EXPECT_TRUE(painted.count(p)) << p.first << "," << p.second;
            }
            for (int x = -8; x <= 8; ++x)
                for (int y = -8; y <= 8; ++y)
                    EXPECT_EQ(drawtool::SegmentSurelyPaints(a, b, {x, y}), sure.count({x, y}) > 0)
                        << x << "," << y;
        }
}

TEST(SegmentPixels, SegmentStaysOnOnlyWhenEveryCandidateIsSet) {
    // A one-pixel diagonal staircase of slope 1/2: the segment along it has half-way steps.
    PixelMask mask(5, 3);
    for (Point p : {Point{0, 0}, Point{1, 0}, Point{2, 1}, Point{3, 1}, Point{4, 2}}) mask.set(p.x, p.y);
    EXPECT_FALSE(drawtool::SegmentStaysOn(mask, {0, 0}, {4, 2})) << "(1, 1) and (3, 2) are candidates too";
    mask.set(1, 1);
    mask.set(3, 2);
    EXPECT_TRUE(drawtool::SegmentStaysOn(mask, {0, 0}, {4, 2}));
    EXPECT_FALSE(drawtool::SegmentStaysOn(mask, {0, 0}, {5, 2})) << "outside the picture nothing is set";
}

// A segment may stray a pixel across its direction, never run on beyond the picture along it.
TEST(SegmentPixels, SegmentStaysBesideThePictureAcrossItsDirectionOnly) {
    struct Case {
        const char* name;
        std::vector<Point> picture;
        Point a, b;
        bool stays;
    };
    const Case cases[] = {
        {"on the picture", {{0, 0}, {1, 0}, {2, 0}}, {0, 0}, {2, 0}, true},
        {"a chord a pixel beside a bend", {{0, 0}, {1, 1}, {2, 1}, {3, 1}, {4, 0}}, {0, 0}, {4, 0}, true},
        {"two dots three pixels apart", {{0, 0}, {3, 0}}, {0, 0}, {3, 0}, false},
        {"a pixel beside along the way only", {{0, 0}, {2, 0}, {1, 1}}, {0, 0}, {2, 0}, true},
        {"two pixels beside", {{0, 0}, {1, 2}, {2, 0}}, {0, 0}, {2, 0}, false},
        {"down beside a column", {{1, 0}, {1, 1}, {1, 2}}, {0, 0}, {0, 2}, true},
        {"on beyond a column's end", {{0, 0}, {0, 1}}, {0, 0}, {0, 3}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PixelMask mask(6, 4);
        for (Point p : c.picture) mask.set(p.x, p.y);
        EXPECT_EQ(drawtool::SegmentStaysBeside(mask, c.a, c.b), c.stays);
    }
}

class LineModeTest : public TracerTest {
protected:
    void SetUp() override {
        TracerTest::SetUp();
        state.lineMode = true;
        state.speedText = "0";
    }

    // What the pixel walk paints and what line mode paints, each on a fresh copy.
    std::pair<Painted, Painted> bothModes(const common::Picture& picture, Point origin, Rounding rounding) {
        const bool lineMode = state.lineMode;
        std::pair<Painted, Painted> painted;
        for (bool line : {false, true}) {
            platform::memory::clearRecordedInput();
            state.lineMode = line;
            common::Picture copy = picture;
            DrawPicture(state, copy, origin.x, origin.y);
            (line ? painted.second : painted.first) =
                paintedBy(recorded(), origin, picture.width(), picture.height(), rounding);
        }
        state.lineMode = lineMode;
        return painted;
    }

    // The pixel walk paints the dark pixels it reaches; line mode comes within 1 px of each and
    // paints nothing farther from them, on surfaces of either rounding.
    void expectWithinOnePixel(const common::Picture& picture, Point origin) {
        for (Rounding rounding : {Rounding::FromStart, Rounding::FromEnd}) {
            SCOPED_TRACE(rounding == Rounding::FromStart ? "rounding from the start" : "rounding from the end");
            const auto [walk, lines] = bothModes(picture, origin, rounding);
            const PixelMask meant = drawtool::PixelsToPaint(state, picture, origin.x, origin.y);
            EXPECT_EQ(walk.pixels, meant) << "the pixel walk paints the dark pixels it reaches";
            expectNear(lines.pixels, meant, "a pixel line mode painted");
            expectNear(meant, lines.pixels, "a pixel of the picture");
            EXPECT_EQ(lines.outside, 0);
        }
    }

    // Every set pixel of `of` has a set pixel of `to` at it or beside it.
    static void expectNear(const PixelMask& of, const PixelMask& to, const char* what) {
        const PixelMask near = drawtool::WithinOnePixel(to);
        long far = 0;
        for (int y = 0; y < of.height(); ++y)
            for (int x = 0; x < of.width(); ++x)
                if (of.at(x, y) && !near.at(x, y) && ++far <= 3)
                    ADD_FAILURE() << what << " at (" << x << ", " << y << ") is farther than 1 px";
        EXPECT_EQ(far, 0);
    }
};

// Random figures of lines, arcs and blobs in a few shades, prepared as the options prepare them.
common::Picture randomPicture(unsigned seed, int width, int height) {
    std::mt19937 random(seed);
    common::Picture picture(width, height);
    auto uniform = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    const common::Colour shades[] = {0x000000, 0x303030, 0x7F7F7F, 0xA0A0A0, 0xC8C8C8};
    for (int figure = 0; figure < 14; ++figure) {
        const common::Colour shade = shades[uniform(0, 4)];
        const int kind = uniform(0, 2);
        const int cx = uniform(0, width - 1), cy = uniform(0, height - 1), r = uniform(2, width / 4);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const double d = std::hypot(x - cx, y - cy);
                const bool ink = kind == 0   ? d <= r                                     // a blob
                                 : kind == 1 ? std::abs(d - r) <= 0.8                     // a ring
                                             : std::abs((x - cx) * 3 - (y - cy) * 2) <= 2 && d <= r * 2;  // a line
                if (ink) picture.setPixel(x, y, shade);
            }
    }
    for (int speck = 0; speck < 20; ++speck) picture.setPixel(uniform(0, width - 1), uniform(0, height - 1), 0);
    return picture;
}

struct PictureCase {
    const char* name;
    bool hollow, thin;
    int threshold;
};

TEST_F(LineModeTest, PaintsWithinOnePixelOfThePixelWalksPixelsOnRandomPictures) {
    const PictureCase cases[] = {
        {"as they are", false, false, 160}, {"hollowed", true, false, 160}, {"thinned", false, true, 160},
        {"hollowed and thinned", true, true, 160}, {"low threshold", false, false, 60},
    };
    for (const PictureCase& c : cases)
        for (unsigned seed = 1; seed <= 4; ++seed) {
            SCOPED_TRACE(testing::Message() << c.name << ", seed " << seed);
            state.hollow = c.hollow;
            state.thin = c.thin;
            state.threshold = c.threshold;
            common::Picture picture = randomPicture(seed, 90, 70);
            if (c.hollow) drawtool::HollowOut(state, picture);
            if (c.thin) drawtool::PreparePicture(state, picture);
            expectWithinOnePixel(picture, {40, 30});
        }
}

TEST_F(LineModeTest, KeepsClearOfTheToolsWindowAndTheScreensEdgeAsThePixelWalkDoes) {
    state.ownWindowArea = [] { return drawtool::ScreenRect{60, 40, 30, 200}; };
    common::Picture picture = randomPicture(7, 90, 70);
    drawtool::HollowOut(state, picture);
    expectWithinOnePixel(picture, {40, 30});
    const common::Picture& screen = platform::memory::desktop().screen;
    expectWithinOnePixel(picture, {screen.width() - 50, screen.height() - 40});
}

TEST_F(LineModeTest, AtThreshold255EveryPixelIsReached) {
    state.threshold = 255;
    common::Picture picture = randomPicture(3, 40, 30);
    expectWithinOnePixel(picture, {10, 10});
}

std::filesystem::path picturesFolder() { return ZORVEX_TEST_PICTURES; }

TEST_F(LineModeTest, PaintsWithinOnePixelOfThePixelWalksPixelsOnRealPictures) {
    const PictureCase cases[] = {
        {"logo.jpg", false, false, 160}, {"logo.jpg", true, false, 160}, {"fish.jpg", true, true, 160},
        {"house.jpg", true, false, 100}, {"house.jpg", false, true, 160},
    };
    for (const PictureCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << (c.hollow ? " 镂空" : "") << (c.thin ? " 细化" : ""));
        state.picturePath = (picturesFolder() / c.name).string();
        state.hollow = c.hollow;
        state.thin = c.thin;
        state.threshold = c.threshold;
        common::Picture picture;
        drawtool::LoadPicture(state, picture);
        ASSERT_FALSE(picture.empty());
        if (c.hollow) drawtool::HollowOut(state, picture);
        if (c.thin) drawtool::PreparePicture(state, picture);
        expectWithinOnePixel(picture, {20, 20});
    }
}

TEST_F(LineModeTest, AStraightBarIsAPressAndOneMoveWithoutAWait) {
    common::Picture picture = pictureFrom({"..........", ".########.", ".........."});
    DrawPicture(state, picture, 100, 200);
    EXPECT_EQ(recorded(), (Events{InputEvent::move(101, 201), InputEvent::press(101, 201), InputEvent::move(108, 201),
                                  InputEvent::release(108, 201)}));
    EXPECT_THAT(logLines, ElementsAre("开始画第1笔", "图画已经画完，共用1笔"));
    EXPECT_FALSE(state.penIsDown);
}

// A page joins the positions it takes in one frame: the moves of a held button go out the frame
// setting and a half apart (24 ms for 16 ms frames), counted from the move before; the move to
// a start, the press, the first segment and the release need no wait, as the page draws nothing
// with the button up and never joins a press or a release with a move. A move that took long
// leaves a shorter wait, or none.
TEST_F(LineModeTest, WaitsAFrameOnlyBetweenTwoMovesOfAHeldButton) {
    for (int frame : {16, 8}) {
        SCOPED_TRACE(testing::Message() << frame << " ms frames");
        platform::memory::clearRecordedInput();
        state.frameMilliseconds = frame;
        common::Picture picture = randomPicture(5, 60, 50);
        drawtool::HollowOut(state, picture);
        DrawPicture(state, picture, 30, 30);
        using Kind = InputEvent::Kind;
        bool held = false, movedWhileHeld = false;
        int waits = 0;
        const Events& events = recorded();
        for (std::size_t i = 0; i < events.size(); ++i) {
            const InputEvent& e = events[i];
            if (e.kind == Kind::Wait) {
                ++waits;
                EXPECT_TRUE(held && movedWhileHeld) << "a wait where nothing is drawn, event " << i;
                EXPECT_LE(e.milliseconds, frame + frame / 2) << "the interval, less what the move took";
                ASSERT_LT(i + 1, events.size());
                EXPECT_EQ(events[i + 1].kind, Kind::Move) << "a wait leads to the next position";
            } else if (e.kind == Kind::Move && held) {
                if (movedWhileHeld) {
                    EXPECT_EQ(events[i - 1].kind, Kind::Wait) << "two positions at once, event " << i;
                }
                movedWhileHeld = true;
            }
            if (e.kind == Kind::Press) held = true, movedWhileHeld = false;
            if (e.kind == Kind::Release) held = false;
        }
        EXPECT_GT(waits, 0);
    }
}

// Where a busy page misses one or two frames it joins the position before them to the one after:
// those chords, too, stay beside the picture, on every vertex of every stroke.
TEST_F(LineModeTest, TheChordsThatSkipOneOrTwoVerticesStayBesideThePicture) {
    struct Case {
        const char* name;
        common::Picture picture;
    };
    auto real = [this](const char* file, bool hollow, bool thin) {
        state.picturePath = (std::filesystem::path(ZORVEX_TEST_PICTURES) / file).string();
        state.hollow = hollow;
        state.thin = thin;
        common::Picture picture;
        drawtool::LoadPicture(state, picture);
        if (hollow) drawtool::HollowOut(state, picture);
        if (thin) drawtool::PreparePicture(state, picture);
        return picture;
    };
    common::Picture random = randomPicture(13, 120, 90);
    drawtool::HollowOut(state, random);
    const Case cases[] = {{"random", random}, {"fish 镂空", real("fish.jpg", true, false)},
                          {"house 镂空 细化", real("house.jpg", true, true)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.picture.empty());
        const PixelMask paint = drawtool::PixelsToPaint(state, c.picture, 10, 10);
        const drawtool::LinePlan plan = drawtool::PlanLineStrokes(paint);
        long chords = 0, far = 0;
        for (const drawtool::LineStroke& stroke : plan.strokes)
            for (std::size_t i = 2; i < stroke.vertices.size(); ++i)
                for (std::size_t skipped = 1; skipped <= 2 && skipped < i; ++skipped) {
                    ++chords;
                    far += !drawtool::SegmentStaysBeside(paint, stroke.vertices[i - 1 - skipped], stroke.vertices[i]);
                }
        EXPECT_GT(chords, 0);
        EXPECT_EQ(far, 0);
    }
}

TEST_F(LineModeTest, CrossingsAndBranchesAreDrawnWithinOnePixel) {
    // A plus sign (three strokes for the pixel walk) and a comb (one per tooth): lines that
    // cross and branch off, where a segment may not run on beyond a line's end.
    const common::Picture cases[] = {
        pictureFrom({".............", "......#......", "......#......", "......#......", "......#......",
                     "......#......", ".###########.", "......#......", "......#......", "......#......",
                     "......#......", "......#......", "............."}),
        pictureFrom({"...........", ".#########.", ".#.#.#.#.#.", ".#.#.#.#.#.", ".#.#.#.#.#.", "..........."}),
    };
    for (const common::Picture& picture : cases) expectWithinOnePixel(picture, {50, 50});
}

TEST_F(LineModeTest, F2EndsTheDrawingAfterTheStrokeInProgress) {
    // Two bars too far apart to be joined within 1 px; F2 arrives while the first is being drawn.
    common::Picture picture = pictureFrom({"#####", ".....", ".....", ".....", "#####"});
    state.pollHotKeys = [this] {
        if (platform::memory::inputCounts().presses == 1) state.cancelRequested = 1;
    };
    DrawPicture(state, picture, 10, 10);
    EXPECT_EQ(platform::memory::inputCounts().presses, 1u);
    EXPECT_EQ(platform::memory::inputCounts().releases, 1u);
    EXPECT_EQ(recorded().back(), InputEvent::release(14, 10)) << "the first bar is whole";
    EXPECT_THAT(logLines, ElementsAre("开始画第1笔", "图画已经画完，共用1笔"));
    EXPECT_EQ(state.cancelRequested, 0);
}

TEST_F(LineModeTest, APlanHasFewerFramesThanThePixelWalkHasPixels) {
    // A ring and a diagonal: the walk sends a position per pixel, line mode one per segment.
    common::Picture picture = randomPicture(11, 120, 90);
    drawtool::HollowOut(state, picture);
    const PixelMask paint = drawtool::PixelsToPaint(state, picture, 10, 10);
    const drawtool::LinePlan plan = drawtool::PlanLineStrokes(paint);
    EXPECT_LT(plan.frames() * 2, paint.count());
}

}  // namespace
}  // namespace tracertest
