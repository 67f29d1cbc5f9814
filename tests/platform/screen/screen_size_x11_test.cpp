// The screen's size follows the desktop's changes (RandR), and a capture taken right after a
// change, before its notification was read, is of the new screen.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "platform/event_source.h"
#include "platform/screen.h"
#include "tests/support/x11_backend_environment.h"

namespace {

using namespace std::chrono_literals;

// Initialising this at namespace scope registers the environment before the tests run. GoogleTest
// takes ownership of the object, so it is not deleted here.
const auto* environment = ::testing::AddGlobalTestEnvironment(new testsupport::X11BackendEnvironment(1920, 1080));

class ScreenSize : public ::testing::Test {
protected:
    void TearDown() override {
        // The handler goes first: it holds a reference to a vector local to the test body, which
        // is gone by now, and the dispatching below could still call it.
        platform::setScreenSizeHandler({});
        resize(1920, 1080);
        // Waits up to 50 x 20 ms, about a second, for the backend to see the old size again,
        // because each test begins by expecting 1920 x 1080.
        for (int i = 0; i < 50 && platform::screenSize() != platform::ScreenSize{1920, 1080}; ++i) {
            platform::dispatchPlatformEvents();
            std::this_thread::sleep_for(20ms);
        }
    }
    static void resize(int width, int height) {
        testsupport::runProgram("xrandr", {"--fb", std::to_string(width) + "x" + std::to_string(height)});
    }
};

TEST_F(ScreenSize, FollowsTheDesktopAndTellsTheProgram) {
    EXPECT_EQ(platform::screenSize(), (platform::ScreenSize{1920, 1080}));
    std::vector<platform::ScreenSize> told;
    platform::setScreenSizeHandler([&](platform::ScreenSize size) { told.push_back(size); });
    resize(1280, 720);
    // Gives the notification up to 100 x 20 ms, about two seconds, and stops at the first size
    // told.
    for (int i = 0; i < 100 && told.empty(); ++i) {
        platform::dispatchPlatformEvents();
        std::this_thread::sleep_for(20ms);
    }
    EXPECT_EQ(told, std::vector<platform::ScreenSize>{(platform::ScreenSize{1280, 720})});
    EXPECT_EQ(platform::screenSize(), (platform::ScreenSize{1280, 720}));
    const common::Picture screen = platform::captureScreen();
    EXPECT_EQ(screen.width(), 1280);
    EXPECT_EQ(screen.height(), 720);
}

TEST_F(ScreenSize, ACaptureBeforeTheNotificationIsReadTakesTheNewScreen) {
    EXPECT_EQ(platform::screenSize(), (platform::ScreenSize{1920, 1080}));
    resize(1024, 600);
    const common::Picture screen = platform::captureScreen();  // no events read in between
    EXPECT_EQ(screen.width(), 1024);
    EXPECT_EQ(screen.height(), 600);
    // No events were dispatched in this test, so the new size must be known by the time the
    // capture returns.
    EXPECT_EQ(platform::screenSize(), (platform::ScreenSize{1024, 600}));
}

}  // namespace
