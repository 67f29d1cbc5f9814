// The tracer driving the real X11 mouse into the canvas program: the canvas must end up holding
// exactly the pixels the drawing meant. Run twice: on a bare server into an override-redirect
// canvas, and (ZORVEX_TEST_DESKTOP=openbox) under a window manager into an ordinary managed
// canvas that sees motion only while the button is held, as on a player's desktop.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "common/bmp.h"
#include "drawtool/preparation/preparation.h"
#include "drawtool/tracing/tracer.h"
#include "tests/support/canvas_client.h"
#include "tests/support/x11_backend_environment.h"

// After GoogleTest: Xlib's macros would clash with its names.
#include "x11/x11_connection.h"

namespace tracerx11 {
namespace {

bool underWindowManager() {
    const char* desktop = std::getenv("ZORVEX_TEST_DESKTOP");
    return desktop && std::string(desktop) == "openbox";
}

const auto* environment = ::testing::AddGlobalTestEnvironment(new testsupport::X11BackendEnvironment(
    1920, 1080, underWindowManager() ? testsupport::Desktop::Openbox : testsupport::Desktop::Bare));

testsupport::CanvasKind canvasKind() {
    return underWindowManager() ? testsupport::CanvasKind::Managed
                                : testsupport::CanvasKind::OverrideRedirect;
}

constexpr int kCanvasLeft = 200, kCanvasTop = 150, kCanvasWidth = 160, kCanvasHeight = 120;
constexpr int kMargin = 5;  // the picture's top-left pixel lies this far inside the canvas

common::Colour grey(int level) {
    const auto v = static_cast<common::Colour>(level);
    return v | (v << 8) | (v << 16);
}

// The test picture with the luminance the fixture gives each pixel (grey levels are their own
// luminance; the pure colours' are written beside them), so that what counts as dark follows
// from the fixture rather than from the preparation under test.
struct FixturePicture {
    common::Picture picture;
    std::vector<int> levels;   // row by row; white is 255
    std::vector<char> marked;  // the pixels of the tracer's mark colour, pure red

    FixturePicture(int width, int height)
        : picture(width, height),
          levels(static_cast<std::size_t>(width) * height, 255),
          marked(levels.size(), 0) {}
    void set(int x, int y, common::Colour colour, int level) {
        picture.setPixel(x, y, colour);
        levels[static_cast<std::size_t>(y) * picture.width() + x] = level;
        marked[static_cast<std::size_t>(y) * picture.width() + x] = colour == common::kMark;
    }
    void setGrey(int x, int y, int level) { set(x, y, grey(level), level); }
};

// Shapes that exercise the walk and the options: a filled disc of mid grey, a thick diagonal
// band, a one-pixel line, a ring, lone dots, a grey ramp across the threshold and coloured bars.
FixturePicture testPicture() {
    FixturePicture fixture(150, 110);
    for (int y = 0; y < 110; ++y)
        for (int x = 0; x < 150; ++x) {
            const double disc = std::hypot(x - 30, y - 30);
            const double ring = std::hypot(x - 110, y - 75);
            if (disc <= 20) fixture.setGrey(x, y, 100);
            if (std::abs((x - 60) - (y - 5)) <= 2 && x >= 60 && x < 110) fixture.setGrey(x, y, 0);
            if (ring >= 14 && ring <= 17) fixture.setGrey(x, y, 40);
            if (y >= 90 && y < 100 && x < 80) fixture.setGrey(x, y, 90 + x * 2);
        }
    for (int x = 5; x < 140; ++x) fixture.setGrey(x, 60, 0);
    for (int i = 0; i < 12; ++i) fixture.setGrey(5 + i * 11, 104, 30);
    for (int y = 65; y < 85; ++y) {
        fixture.set(20, y, 0x0000FF, 76);   // pure red, the mark colour
        fixture.set(22, y, 0xFF0000, 29);   // pure blue
        fixture.set(24, y, 0x00FF00, 150);  // pure green
    }
    return fixture;
}

// The pixels a drawing should paint, on a grid of the picture's size.
struct DarkPixels {
    int width = 0, height = 0;
    std::vector<char> dark;

    bool at(int x, int y) const {
        return x >= 0 && y >= 0 && x < width && y < height && dark[static_cast<std::size_t>(y) * width + x];
    }
    int count() const { return static_cast<int>(std::count(dark.begin(), dark.end(), 1)); }
};

// Dark: a luminance at or below the threshold.
DarkPixels darkAtThreshold(const FixturePicture& fixture, int threshold) {
    DarkPixels pixels{fixture.picture.width(), fixture.picture.height(), {}};
    for (const int level : fixture.levels) pixels.dark.push_back(level <= threshold ? 1 : 0);
    return pixels;
}

// Hollow: a dark pixel goes when all eight neighbours lie in the picture and are dark or of the
// mark colour; the pixels of the mark colour (what an earlier drawing marked) all go.
DarkPixels hollowed(const DarkPixels& in, const FixturePicture& fixture) {
    DarkPixels filled = in;
    for (std::size_t i = 0; i < filled.dark.size(); ++i) filled.dark[i] = in.dark[i] || fixture.marked[i];
    DarkPixels out = in;
    for (int y = 0; y < in.height; ++y)
        for (int x = 0; x < in.width; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * in.width + x;
            bool interior = filled.at(x, y);
            for (int dy = -1; dy <= 1 && interior; ++dy)
                for (int dx = -1; dx <= 1 && interior; ++dx) interior = filled.at(x + dx, y + dy);
            if (interior || fixture.marked[i]) out.dark[i] = 0;
        }
    return out;
}

// Thin: Zhang and Suen's two sub-passes, pixel by pixel as their paper states them, repeated
// until a round removes nothing; outside the picture is background.
DarkPixels thinned(DarkPixels pixels) {
    for (bool changed = true; changed;) {
        changed = false;
        for (const bool first : {true, false}) {
            std::vector<std::size_t> removed;
            for (int y = 0; y < pixels.height; ++y)
                for (int x = 0; x < pixels.width; ++x) {
                    if (!pixels.at(x, y)) continue;
                    // P2 .. P9: north, then clockwise.
                    const int p[8] = {pixels.at(x, y - 1),     pixels.at(x + 1, y - 1), pixels.at(x + 1, y),
                                      pixels.at(x + 1, y + 1), pixels.at(x, y + 1),     pixels.at(x - 1, y + 1),
                                      pixels.at(x - 1, y),     pixels.at(x - 1, y - 1)};
                    int b = 0, a = 0;
                    for (int k = 0; k < 8; ++k) {
                        b += p[k];
                        a += p[k] == 0 && p[(k + 1) % 8] == 1;
                    }
                    const int p2 = p[0], p4 = p[2], p6 = p[4], p8 = p[6];
                    const bool side = first ? (p2 * p4 * p6 == 0 && p4 * p6 * p8 == 0)
                                            : (p2 * p4 * p8 == 0 && p2 * p6 * p8 == 0);
                    if (b >= 2 && b <= 6 && a == 1 && side)
                        removed.push_back(static_cast<std::size_t>(y) * pixels.width + x);
                }
            for (const std::size_t i : removed) pixels.dark[i] = 0;
            changed = changed || !removed.empty();
        }
    }
    return pixels;
}

class DrawingOnCanvas : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("tracer_x11_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        state.picturePath = (folder_ / "timu.bmp").string();
        common::writeBmpFile(state.picturePath, testPicture().picture);
        state.speedText = "0";
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    // The canvas, with the drawing's start point at the margin inside it.
    std::unique_ptr<testsupport::CanvasWindow> openCanvas() {
        auto canvas = std::make_unique<testsupport::CanvasWindow>(kCanvasLeft, kCanvasTop, kCanvasWidth,
                                                                  kCanvasHeight, canvasKind());
        state.startPoint = {canvas->left() + kMargin, canvas->top() + kMargin};
        return canvas;
    }

    // What the canvas holds once every request of the drawing has reached the server.
    common::Picture drawn(testsupport::CanvasWindow& canvas) {
        XSync(platform::x11::display(), False);
        return canvas.picture();
    }

    // Compares the canvas with the expected dark pixels laid at the margin.
    void expectCanvasHolds(const common::Picture& canvas, const DarkPixels& expected) {
        ASSERT_EQ(canvas.width(), kCanvasWidth);
        ASSERT_EQ(canvas.height(), kCanvasHeight);
        int wrong = 0;
        for (int y = 0; y < kCanvasHeight; ++y)
            for (int x = 0; x < kCanvasWidth; ++x) {
                const int px = x - kMargin, py = y - kMargin;
                const bool painted = canvas.pixel(x, y) == common::kBlack;
                if (expected.at(px, py) != painted && ++wrong <= 10)
                    ADD_FAILURE() << "picture pixel " << px << "," << py << (painted ? " painted" : " missing");
            }
        EXPECT_EQ(wrong, 0);
    }

    drawtool::DrawToolState state;
    std::filesystem::path folder_;
};

struct Options {
    const char* name;
    int threshold;
    bool hollow;
    bool thin;
};

class PreparedPictures : public DrawingOnCanvas, public ::testing::WithParamInterface<Options> {};

TEST_P(PreparedPictures, CanvasHoldsExactlyTheDarkPixels) {
    state.threshold = GetParam().threshold;
    state.hollow = GetParam().hollow;
    state.thin = GetParam().thin;

    const FixturePicture fixture = testPicture();
    DarkPixels expected = darkAtThreshold(fixture, state.threshold);
    if (state.hollow) expected = hollowed(expected, fixture);
    if (state.thin) expected = thinned(expected);
    ASSERT_GT(expected.count(), 100);

    auto canvas = openCanvas();
    drawtool::StartDrawing(state, drawtool::PictureForDrawing(state));
    ASSERT_GT(state.strokeCount, 0);
    expectCanvasHolds(drawn(*canvas), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Options, PreparedPictures,
    ::testing::Values(Options{"Plain", 160, false, false}, Options{"Hollow", 160, true, false},
                      Options{"Thin", 160, false, true}, Options{"HollowAndThin", 160, true, true},
                      Options{"LowThreshold", 60, false, false},
                      Options{"HighThresholdHollow", 200, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DrawingOnCanvas, QuickDrawPaintsEverySecondColumnsRunsAsTheRuleSays) {
    state.quickDraw = true;
    const common::Picture picture = testPicture().picture;

    // Each run is pressed at its first dark pixel and released at the first light pixel after
    // it, so the canvas holds that light pixel too; a run reaching the bottom row only its first.
    const int width = picture.width(), height = picture.height();
    DarkPixels expected{width, height, std::vector<char>(static_cast<std::size_t>(width) * height, 0)};
    std::vector<char>& dark = expected.dark;
    for (int x = 0; x < width - 1; x += 2) {
        int runStart = -1;
        for (int y = 0; y < height; ++y) {
            const bool isDark = picture.pixel(x, y) <= 0x555554;
            if (isDark && runStart < 0) runStart = y;
            if (!isDark && runStart >= 0) {
                for (int r = runStart; r <= y; ++r) dark[static_cast<std::size_t>(r) * width + x] = 1;
                runStart = -1;
            }
        }
        if (runStart >= 0) dark[static_cast<std::size_t>(runStart) * width + x] = 1;
    }

    auto canvas = openCanvas();
    drawtool::StartDrawing(state, drawtool::PictureForDrawing(state));
    expectCanvasHolds(drawn(*canvas), expected);
}

TEST_F(DrawingOnCanvas, PictureRunningOffTheScreenIsDrawnOnlyWhereItLies) {
    // A canvas in the screen's bottom-right corner and a picture that runs 90 pixels past the
    // right edge and 60 past the bottom: the server would clamp those positions onto the edge.
    testsupport::CanvasWindow canvas(1920 - kCanvasWidth, 1080 - kCanvasHeight, kCanvasWidth,
                                     kCanvasHeight);
    constexpr int kInsideX = 100, kInsideY = 70;
    state.startPoint = {canvas.left() + kInsideX, canvas.top() + kInsideY};
    const DarkPixels dark = darkAtThreshold(testPicture(), state.threshold);
    drawtool::StartDrawing(state, drawtool::PictureForDrawing(state));

    const common::Picture held = drawn(canvas);
    int wrong = 0;
    for (int y = 0; y < kCanvasHeight; ++y)
        for (int x = 0; x < kCanvasWidth; ++x) {
            const int px = x - kInsideX, py = y - kInsideY;
            const bool expected = dark.at(px, py);
            const bool painted = held.pixel(x, y) == common::kBlack;
            if (expected != painted && ++wrong <= 10)
                ADD_FAILURE() << "canvas pixel " << x << "," << y << (painted ? " painted" : " missing");
        }
    EXPECT_EQ(wrong, 0);
}

TEST_F(DrawingOnCanvas, CircleOfTheTenPixelCaseLandsAroundTheStartPoint) {
    auto canvas = openCanvas();
    state.startPoint = {canvas->left() + 60, canvas->top() + 50};
    state.secondPoint = {canvas->left() + 70, canvas->top() + 50};
    drawtool::DrawCircle(state);
    const common::Picture held = drawn(*canvas);

    // The 23x23 picture's ellipse spans its pixels 2 to 19, laid at StartPoint - (10, 10).
    int minX = 1 << 20, maxX = -1, minY = 1 << 20, maxY = -1;
    for (int y = 0; y < held.height(); ++y)
        for (int x = 0; x < held.width(); ++x)
            if (held.pixel(x, y) == common::kBlack) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
    EXPECT_EQ(minX, 60 - 10 + 2);
    EXPECT_EQ(maxX, 60 - 10 + 19);
    EXPECT_EQ(minY, 50 - 10 + 2);
    EXPECT_EQ(maxY, 50 - 10 + 19);
}

}  // namespace
}  // namespace tracerx11
