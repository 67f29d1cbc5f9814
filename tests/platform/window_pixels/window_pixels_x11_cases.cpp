#include "tests/platform/window_pixels/window_pixels_x11_cases.h"

#include <X11/Xlib.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/window_pixels.h"
#include "platform/window_placement.h"

namespace contract {
namespace {
using namespace std::chrono_literals;
using platform::WindowHandle;

constexpr common::Colour kBackground = 0x336699;
constexpr common::Colour kMarker = 0x22CC44;

// The marker's colour at window pixel (10, 6) follows the window wherever its program moves it.
CONTRACT_CASE(AWindowIsReadWhereItIsNow) {
    const WindowHandle window = desktop.showWindow(0, 100, 100, 60, 40, kBackground, "Moving");
    desktop.showWindow(window, 10, 6, 8, 5, kMarker);
    Display* other = XOpenDisplay(nullptr);
    ASSERT_NE(other, nullptr);
    for (const platform::Point to : {platform::Point{300, 220}, platform::Point{20, 300}}) {
        XMoveWindow(other, window, to.x, to.y);
        XSync(other, False);
        std::this_thread::sleep_for(300ms);
        common::Picture read;
        ASSERT_TRUE(platform::readWindowPixels(window, 9, 5, 11, 7, read));
        EXPECT_EQ(read.pixel(0, 0), kBackground) << to.x << "," << to.y;
        EXPECT_EQ(read.pixel(1, 1), kMarker) << to.x << "," << to.y;
    }
    XCloseDisplay(other);
}

// Windows destroyed by their program while worker threads keep reading them: each read either
// gives the window's pixels or nothing, and the program goes on.
CONTRACT_CASE(WindowsVanishingWhileThreadsReadThemAreNoWindow) {
    for (int round = 0; round < 5; ++round) {
        const WindowHandle window = desktop.showWindow(0, 50 + 20 * round, 60, 40, 30, kBackground, "Vanishing");
        std::atomic<bool> stop{false};
        std::atomic<int> wrong{0};
        std::vector<std::thread> readers;
        for (int t = 0; t < 3; ++t)
            readers.emplace_back([&] {
                while (!stop.load()) {
                    common::Picture read;
                    if (platform::readWindowPixels(window, 0, 0, 40, 30, read) &&
                        (read.width() != 40 || read.height() != 30))
                        ++wrong;
                }
            });
        std::this_thread::sleep_for(30ms);
        desktop.destroyWindow(window);
        std::this_thread::sleep_for(30ms);
        stop = true;
        for (std::thread& reader : readers) reader.join();
        EXPECT_EQ(wrong.load(), 0);
        common::Picture read;
        EXPECT_FALSE(platform::readWindowPixels(window, 0, 0, 40, 30, read));
    }
}

}  // namespace

const std::vector<Case>& windowPixelsX11Cases() { return caseTable(); }

}  // namespace contract
