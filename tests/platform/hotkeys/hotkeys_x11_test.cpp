// Hotkeys on a real X server: the shared table of cases, and the lock keys that only X has.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "platform/event_source.h"
#include "platform/hotkeys.h"
#include "tests/platform/contract/x11_test_desktop.h"
#include "tests/support/x11_backend_environment.h"

namespace {

using namespace std::chrono_literals;

// The initialiser runs before main, so the environment is in place when GoogleTest starts; the
// variable exists only to make that call. GoogleTest owns the object and deletes it.
const auto* environment = ::testing::AddGlobalTestEnvironment(new testsupport::X11BackendEnvironment(640, 480));

CONTRACT_ON(X11, HotKeys, contract::X11TestDesktop, contract::hotkeyCases());

class X11HotKeys : public ::testing::Test {
protected:
    void SetUp() override {
        platform::setHotKeyHandler([this](platform::WindowHandle, int id, std::uint32_t lParam) {
            received.push_back({id, lParam});
        });
    }
    // The handler captures this fixture, which is gone after the test.
    void TearDown() override { platform::setHotKeyHandler({}); }
    // These tests run xdotool themselves, so they need their own half second (20 times 25 ms) of
    // dispatching before they look at received.
    void pump() {
        for (int i = 0; i < 20; ++i) {
            std::this_thread::sleep_for(25ms);
            platform::dispatchPlatformEvents();
        }
    }
    std::vector<std::pair<int, std::uint32_t>> received;
};

// X matches a grab against the exact modifier state, lock keys included, so a plain F4 grab misses
// a press made with Num Lock on. The first run presses with both locks on, the second with Caps
// Lock alone; the lock bits must not show in lParam. Each run toggles its locks back off for the
// tests that follow.
TEST_F(X11HotKeys, GrabbedKeysArriveAlsoWithNumLockAndCapsLock) {
    ASSERT_TRUE(platform::registerHotKey(1, 0xC005, 0, platform::kVkF4));
    ASSERT_TRUE(platform::registerHotKey(1, 0xC001, platform::kModControl, platform::kVk1));
    ASSERT_EQ(testsupport::runProgram("xdotool", {"key", "Num_Lock", "Caps_Lock", "F4", "ctrl+1", "Num_Lock", "Caps_Lock"}), 0);
    pump();
    ASSERT_EQ(testsupport::runProgram("xdotool", {"key", "Caps_Lock", "F4", "Caps_Lock"}), 0);
    pump();
    const std::vector<std::pair<int, std::uint32_t>> expected = {
        {0xC005, 0x00730000}, {0xC001, 0x00310002}, {0xC005, 0x00730000}};
    EXPECT_EQ(received, expected);
    EXPECT_TRUE(platform::unregisterHotKey(1, 0xC005));
    EXPECT_TRUE(platform::unregisterHotKey(1, 0xC001));
}

}  // namespace
