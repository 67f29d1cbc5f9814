// The window tree on the memory desktop: the shared table of cases, and what only a fresh
// memory desktop shows.
#include <gtest/gtest.h>

#include "memory/memory_desktop.h"
#include "platform/backend.h"
#include "platform/window_manager.h"
#include "platform/windows.h"
#include "tests/platform/contract/memory_test_desktop.h"

namespace {
using platform::WindowHandle;

// Runs each shared case against the memory desktop; the tests below add what the table leaves out.
CONTRACT_ON(Memory, Windows, contract::MemoryTestDesktop, contract::windowsCases());

TEST(MemoryWindows, OnAFreshDesktopTheFirstTopLevelWindowIsTheFirstMade) {
    contract::MemoryTestDesktop desktop;
    // The exact answers 0 and a are possible only because this desktop starts empty. The shared
    // cases cannot assume that and look only at their own windows.
    EXPECT_EQ(platform::findChildWindow(0, 0), 0u);
    WindowHandle a = desktop.makeWindow(0, "A", "", 0);
    desktop.makeWindow(0, "B", "", 0);
    EXPECT_EQ(platform::findChildWindow(0, 0), a);
}

TEST(RegisteredMessages, SameNameSameNumberInTheRegisteredRange) {
    std::uint32_t a = platform::registerWindowMessage("WM_HTML_GETOBJECT");
    std::uint32_t b = platform::registerWindowMessage("zorvex other message");
    // Registered window messages have numbers from 0xC000 up. Asking for the same name again gives
    // the same number, and an empty name gets 0, which is no message.
    EXPECT_GE(a, 0xC000u);
    EXPECT_GE(b, 0xC000u);
    EXPECT_NE(a, b);
    EXPECT_EQ(platform::registerWindowMessage("WM_HTML_GETOBJECT"), a);
    EXPECT_EQ(platform::registerWindowMessage(""), 0u);
}

TEST(MemoryWindows, TopmostIsAFlagOfTheTopLevelWindow) {
    contract::MemoryTestDesktop desktop;
    const WindowHandle top = desktop.makeWindow(0, "A", "", 0);
    const WindowHandle child = desktop.makeWindow(top, "B", "", 0);
    EXPECT_FALSE(platform::windowTopmost(top));
    EXPECT_TRUE(platform::setWindowTopmost(top, true));
    EXPECT_TRUE(platform::windowTopmost(top));
    EXPECT_TRUE(platform::setWindowTopmost(top, false));
    EXPECT_FALSE(platform::windowTopmost(top));
    EXPECT_FALSE(platform::setWindowTopmost(child, true)) << "only top-level windows stack";
    // A handle that no window here has is refused like the child above, by a false result.
    EXPECT_FALSE(platform::setWindowTopmost(0x7FFFFF, true));
}

}  // namespace
