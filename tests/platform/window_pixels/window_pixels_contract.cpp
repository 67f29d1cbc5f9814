// What every backend reads of a window's pixels: the asked rectangle of what shows where the
// window is, black off the screen, and nothing for a vanished window or an empty rectangle.
#include <optional>
#include <thread>
#include <vector>

#include "platform/window_pixels.h"
#include "platform/window_placement.h"
#include "tests/platform/contract/contract.h"

namespace contract {
namespace {
using platform::WindowHandle;

// The three colours differ from each other and from black, so a wrong pixel shows whether it came
// from the window, the marker, the cover or off the screen.
constexpr common::Colour kBackground = 0x336699;
constexpr common::Colour kMarker = 0x22CC44;
constexpr common::Colour kCover = 0xAA1188;

// A game-like window: one colour, with a marker child 8 x 5 at (10, 6).
struct MarkedWindow {
    WindowHandle window = 0;
    WindowHandle marker = 0;
};

// The marker is created with the window as its parent, so its (10, 6) counts from the window's
// corner and not from the screen's.
MarkedWindow showMarkedWindow(TestDesktop& desktop) {
    MarkedWindow shown;
    shown.window = desktop.showWindow(0, 200, 150, 60, 40, kBackground, "PixelsWindow");
    shown.marker = desktop.showWindow(shown.window, 10, 6, 8, 5, kMarker);
    return shown;
}

// What the rectangle (x1, y1)-(x2, y2) of the marked window must read.
common::Picture expectedMarkedRead(int x1, int y1, int x2, int y2) {
    // The right and bottom edges are excluded: (8, 4)-(20, 14) gives a picture of 12 x 10.
    common::Picture expected(x2 - x1, y2 - y1);
    for (int y = y1; y < y2; ++y)
        for (int x = x1; x < x2; ++x) {
            // The marker spans columns 10 to 17 and rows 6 to 10 in the window's coordinates. The
            // picture starts at (x1, y1), hence the subtraction when the pixel is set.
            const bool onMarker = x >= 10 && x < 18 && y >= 6 && y < 11;
            expected.setPixel(x - x1, y - y1, onMarker ? kMarker : kBackground);
        }
    return expected;
}

CONTRACT_CASE(ReadsOnlyTheAskedRectangle) {
    const MarkedWindow shown = showMarkedWindow(desktop);
    struct Rectangle {
        int x1, y1, x2, y2;
    };
    for (const Rectangle r : {Rectangle{8, 4, 20, 14}, Rectangle{0, 0, 60, 40}, Rectangle{10, 6, 18, 11},
                              Rectangle{17, 10, 19, 12}, Rectangle{30, 20, 31, 21}}) {
        SCOPED_TRACE(testing::Message() << r.x1 << "," << r.y1 << "," << r.x2 << "," << r.y2);
        common::Picture read;
        ASSERT_TRUE(platform::readWindowPixels(shown.window, r.x1, r.y1, r.x2, r.y2, read));
        EXPECT_EQ(read, expectedMarkedRead(r.x1, r.y1, r.x2, r.y2));
    }
}

CONTRACT_CASE(WhatCoversTheWindowIsWhatShows) {
    const MarkedWindow shown = showMarkedWindow(desktop);
    const std::optional<platform::Rect> marker = platform::windowRect(shown.marker);
    ASSERT_TRUE(marker.has_value());
    // Another program's window over the marker's left half.
    desktop.showColour(marker->left, marker->top, 4, 5, kCover);
    common::Picture read;
    ASSERT_TRUE(platform::readWindowPixels(shown.window, 10, 6, 18, 7, read));
    const std::vector<common::Colour> row(read.row(0), read.row(0) + read.width());
    EXPECT_EQ(row, (std::vector<common::Colour>{kCover, kCover, kCover, kCover, kMarker, kMarker, kMarker, kMarker}));
}

CONTRACT_CASE(PartsOffTheScreenReadBlack) {
    const MarkedWindow shown = showMarkedWindow(desktop);
    const std::optional<platform::Rect> marker = platform::windowRect(shown.marker);
    ASSERT_TRUE(marker.has_value());
    const int windowLeft = marker->left - 10, windowTop = marker->top - 6;
    const platform::Point screen = desktop.screenExtent();

    // Left of the screen's edge, then reaching past its right and bottom edges.
    desktop.showColour(0, windowTop, 2, 1, kCover);
    common::Picture read;
    ASSERT_TRUE(platform::readWindowPixels(shown.window, -windowLeft - 3, 0, -windowLeft + 2, 1, read));
    ASSERT_EQ(read.width(), 5);
    EXPECT_EQ(read.pixel(0, 0), common::kBlack);
    EXPECT_EQ(read.pixel(2, 0), common::kBlack);
    EXPECT_EQ(read.pixel(3, 0), kCover);  // the screen's first columns show
    EXPECT_EQ(read.pixel(4, 0), kCover);

    const int farX = screen.x - windowLeft, farY = screen.y - windowTop;
    desktop.showColour(screen.x - 2, screen.y - 2, 2, 2, kCover);
    ASSERT_TRUE(platform::readWindowPixels(shown.window, farX - 2, farY - 2, farX + 3, farY + 3, read));
    ASSERT_EQ(read.width(), 5);
    ASSERT_EQ(read.height(), 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(read.pixel(x, y), x < 2 && y < 2 ? kCover : common::kBlack) << x << "," << y;
}

CONTRACT_CASE(AVanishedWindowOrAnEmptyRectangleReadsNothing) {
    const MarkedWindow shown = showMarkedWindow(desktop);
    const common::Picture untouched(3, 3);
    common::Picture read = untouched;
    EXPECT_FALSE(platform::readWindowPixels(shown.window, 5, 5, 5, 9, read));
    EXPECT_FALSE(platform::readWindowPixels(shown.window, 5, 5, 9, 4, read));
    EXPECT_FALSE(platform::readWindowPixels(shown.window, 0, 0, platform::kWindowPixelsLargest + 1, 1, read));
    EXPECT_FALSE(platform::readWindowPixels(0, 0, 0, 4, 4, read));
    desktop.destroyWindow(shown.window);
    EXPECT_FALSE(platform::readWindowPixels(shown.window, 0, 0, 4, 4, read));
    EXPECT_EQ(read, untouched);
}

CONTRACT_CASE(ReadsFromSeveralThreadsAtOnceAgree) {
    const MarkedWindow shown = showMarkedWindow(desktop);
    const common::Picture expected = expectedMarkedRead(5, 3, 25, 15);
    constexpr int kThreads = 4, kReads = 25;
    std::vector<int> good(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kReads; ++i) {
                common::Picture read;
                if (platform::readWindowPixels(shown.window, 5, 3, 25, 15, read) && read == expected) ++good[t];
            }
        });
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(good, std::vector<int>(kThreads, kReads));
}

}  // namespace

const std::vector<Case>& windowPixelsCases() { return caseTable(); }

}  // namespace contract
