// The layer's hotkeys, screen capture and program start on a real X server.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>
#include <unistd.h>

#include "platform/backend.h"
#include "platform/event_source.h"
#include "platform/hotkeys.h"
#include "platform/processes.h"
#include "platform/screen.h"
#include "tests/support/xvfb_display.h"

// After GoogleTest: Xlib's macros would clash with its names.
#include <X11/keysym.h>

#include "x11/x11_connection.h"
#include "posix/posix_processes.h"

namespace facilitiesx11 {
namespace {

using namespace std::chrono_literals;

class Desktop : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        xvfb_ = std::make_unique<testsupport::XvfbDisplay>(640, 480);
        platform::openBackend(platform::BackendKind::X11);
    }
    static void TearDownTestSuite() {
        platform::closeBackend();
        xvfb_.reset();
    }
    void SetUp() override {
        platform::setHotKeyHandler([this](platform::WindowHandle, int id, std::uint32_t lParam) {
            received.push_back({id, lParam});
        });
    }
    void TearDown() override { platform::setHotKeyHandler({}); }
    void pump() {
        for (int i = 0; i < 20; ++i) {
            std::this_thread::sleep_for(25ms);
            platform::dispatchPlatformEvents();
        }
    }
    std::vector<std::pair<int, std::uint32_t>> received;
    static inline std::unique_ptr<testsupport::XvfbDisplay> xvfb_;
};

TEST_F(Desktop, GrabbedKeysArriveWithWindowsValuesAlsoWithNumLockAndCapsLock) {
    ASSERT_TRUE(platform::registerHotKey(1, 0xC005, 0, platform::kVkF4));
    ASSERT_TRUE(platform::registerHotKey(1, 0xC001, platform::kModControl, platform::kVk1));
    ASSERT_EQ(testsupport::runProgram("xdotool", {"key", "F4", "ctrl+1"}), 0);
    pump();
    ASSERT_EQ(testsupport::runProgram("xdotool", {"key", "Num_Lock", "Caps_Lock", "F4", "Num_Lock", "Caps_Lock"}), 0);
    pump();
    ASSERT_EQ(testsupport::runProgram("xdotool", {"key", "alt+F4"}), 0);  // another combination
    pump();
    const std::vector<std::pair<int, std::uint32_t>> expected = {
        {0xC005, 0x00730000}, {0xC001, 0x00310002}, {0xC005, 0x00730000}};
    EXPECT_EQ(received, expected);
    EXPECT_TRUE(platform::unregisterHotKey(1, 0xC005));
    EXPECT_TRUE(platform::unregisterHotKey(1, 0xC001));
    ASSERT_EQ(testsupport::runProgram("xdotool", {"key", "F4"}), 0);
    pump();
    EXPECT_EQ(received.size(), 3u);
}

TEST_F(Desktop, ACombinationHeldByAnotherClientIsRefused) {
    Display* other = XOpenDisplay(nullptr);
    ASSERT_NE(other, nullptr);
    KeyCode f2 = XKeysymToKeycode(other, XK_F2);
    XGrabKey(other, f2, 0, DefaultRootWindow(other), False, GrabModeAsync, GrabModeAsync);
    XSync(other, False);
    EXPECT_FALSE(platform::registerHotKey(1, 0xC004, 0, platform::kVkF2));
    XCloseDisplay(other);
    EXPECT_TRUE(platform::registerHotKey(1, 0xC004, 0, platform::kVkF2));
    EXPECT_TRUE(platform::unregisterHotKey(1, 0xC004));
}

TEST_F(Desktop, ScreenCaptureHoldsAWindowsColour) {
    EXPECT_EQ(platform::screenSize(), (platform::ScreenSize{640, 480}));
    Display* d = platform::x11::display();
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.background_pixel = 0x3366CC;  // 0x00RRGGBB on a 24-bit TrueColor screen
    Window w = XCreateWindow(d, platform::x11::root(), 10, 20, 30, 40, 0, CopyFromParent, InputOutput,
                             CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
    XMapWindow(d, w);
    XSync(d, False);
    std::this_thread::sleep_for(200ms);
    const common::Picture screen = platform::captureScreen();
    ASSERT_EQ(screen.width(), 640);
    EXPECT_EQ(screen.pixel(10, 20), 0xCC6633u) << "as 0x00BBGGRR";
    EXPECT_EQ(screen.pixel(39, 59), 0xCC6633u);
    EXPECT_NE(screen.pixel(40, 60), 0xCC6633u);
    XDestroyWindow(d, w);
    XSync(d, False);
}

TEST_F(Desktop, ProgramsAreFoundInTheOwnFolderFirstAndNeverThroughAShell) {
    const std::string name = "zorvex_start_probe_" + std::to_string(::getpid());
    const std::string own = std::string(ZORVEX_BIN_DIR) + "/" + name;
    const std::string marker = std::filesystem::temp_directory_path() / (name + ".ran");
    {
        std::ofstream script(own);
        script << "#!/bin/sh\ntouch '" << marker << "'\n";
    }
    std::filesystem::permissions(own, std::filesystem::perms::owner_all);
    EXPECT_EQ(platform::posix::findProgram(name), own);
    EXPECT_TRUE(platform::startProgram(name));
    for (int i = 0; i < 50 && !std::filesystem::exists(marker); ++i) std::this_thread::sleep_for(50ms);
    EXPECT_TRUE(std::filesystem::exists(marker));
    std::filesystem::remove(own);
    std::filesystem::remove(marker);

    EXPECT_FALSE(platform::startProgram("Skelm.dll")) << "missing: quietly false";
    EXPECT_FALSE(platform::startProgram("../bin/" + name)) << "a bare file name only";
    EXPECT_FALSE(platform::startProgram("sh -c 'touch x'"));
    const std::string sh = platform::posix::findProgram("sh");
    EXPECT_TRUE(sh.size() > 3 && sh.ends_with("/sh")) << "then PATH: " << sh;
    EXPECT_FALSE(platform::endProcess(0));
    EXPECT_FALSE(platform::endProcess(0xFFFFFFFFu)) << "-1 would mean every process";
}

}  // namespace
}  // namespace facilitiesx11
