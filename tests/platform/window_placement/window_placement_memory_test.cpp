// Window placement on the memory desktop: client areas, reparenting with rectangles on the
// screen, the desktop-type window, destruction watches and the program file of a process.
#include <gtest/gtest.h>

#include <vector>

#include "memory/memory_desktop.h"
#include "memory/memory_processes.h"
#include "platform/backend.h"
#include "platform/event_source.h"
#include "platform/processes.h"
#include "platform/window_placement.h"
#include "platform/windows.h"

namespace {
using platform::WindowHandle;

class MemoryPlacement : public ::testing::Test {
protected:
    // Each test opens the backend anew and closes it afterwards, so a window handle must not be
    // kept from one test to the next.
    void SetUp() override { platform::openBackend(platform::BackendKind::Memory); }
    void TearDown() override { platform::closeBackend(); }
};

// The desktop exists while the backend is open.
platform::memory::MemoryDesktop& desktop() { return platform::memory::desktop(); }

TEST_F(MemoryPlacement, AChildGoesIntoTheDeclaredClientAreaAtItsPlaceOnTheScreen) {
    const WindowHandle tool = desktop().createWindow(0, "TForm1");
    platform::moveWindow(tool, 100, 50, 400, 600);
    const WindowHandle client = desktop().createWindow(tool, "");
    platform::moveWindow(client, 0, 20, 400, 580);
    EXPECT_EQ(platform::clientAreaOf(tool), tool);
    // The memory desktop refuses this declaration itself. The X11 backend accepts one like it and
    // leaves it out when the client area is asked for.
    EXPECT_FALSE(platform::declareClientArea(tool, desktop().createWindow(0, "Elsewhere"))) << "not a child";
    ASSERT_TRUE(platform::declareClientArea(tool, client));
    EXPECT_EQ(platform::clientAreaOf(tool), client);

    const WindowHandle console = desktop().createWindow(0, "Console");
    // The tool is named as the parent, but the console lands in the tool's declared client area.
    ASSERT_TRUE(platform::setParentWindow(console, tool));
    EXPECT_EQ(platform::parentWindow(console), client);
    EXPECT_EQ(platform::findChildWindow(client, 0), console);
    // Once inside another window, the console is no longer found among the top-level ones.
    EXPECT_EQ(platform::findTopLevelWindow("Console"), 0u);
    ASSERT_TRUE(platform::moveWindow(console, 0, 300, 440, 252));
    // The client area's corner on the screen is (100 + 0, 50 + 20) = (100, 70). The console at (0,
    // 300) in it starts at (100, 370) and ends at (100 + 440, 370 + 252) = (540, 622); it is not
    // cut to the client's width of 400.
    EXPECT_EQ(platform::windowRect(console), (platform::Rect{100, 370, 540, 622}));

    EXPECT_FALSE(platform::setParentWindow(tool, console)) << "a window never goes inside its own child";
    // Parent 0 stands for the desktop, so the console becomes a top-level window again.
    ASSERT_TRUE(platform::setParentWindow(console, 0));
    EXPECT_EQ(platform::parentWindow(console), 0u);
    EXPECT_EQ(platform::findTopLevelWindow("Console"), console);
}

TEST_F(MemoryPlacement, TheDesktopWindowAndVanishedWindows) {
    EXPECT_EQ(platform::desktopWindow(), 0u);
    // An ordinary window comes first, so an answer that just took the first top-level window would
    // fail.
    desktop().createWindow(0, "Other");
    const WindowHandle iconView = desktop().createWindow(0, "Desktop");
    desktop().find(iconView)->desktopType = true;
    EXPECT_EQ(platform::desktopWindow(), iconView);
    // 0x7777 stands for a window that does not exist. Queries give nothing or 0, and changes give
    // false, also when only the new parent is missing.
    EXPECT_FALSE(platform::windowRect(0x7777));
    EXPECT_FALSE(platform::moveWindow(0x7777, 0, 0, 1, 1));
    EXPECT_FALSE(platform::setParentWindow(iconView, 0x7777));
    EXPECT_EQ(platform::clientAreaOf(0x7777), 0u);
}

TEST_F(MemoryPlacement, WatchesReportDestructionOnTheWindowThread) {
    const WindowHandle tool = desktop().createWindow(0, "TForm1");
    const WindowHandle child = desktop().createWindow(tool, "");
    std::vector<WindowHandle> gone;
    platform::watchWindowDestruction(child, [&](WindowHandle w) { gone.push_back(w); });
    const int stopped = platform::watchWindowDestruction(tool, [&](WindowHandle w) { gone.push_back(w); });
    platform::stopWatchingWindow(stopped);
    // Destroying the tool takes its child along, so the child's watch must report although only
    // the parent was named. The tool's own watch was stopped, so the tool must not appear in the
    // list.
    desktop().destroyWindow(tool);
    EXPECT_TRUE(gone.empty()) << "handed to the window thread";
    platform::dispatchPlatformEvents();
    EXPECT_EQ(gone, std::vector<WindowHandle>{child});
    // Watching a window that is already gone still gives a report, which the next dispatch has
    // delivered.
    platform::watchWindowDestruction(tool, [&](WindowHandle w) { gone.push_back(w); });
    platform::dispatchPlatformEvents();
    EXPECT_EQ(gone, (std::vector<WindowHandle>{child, tool})) << "a window gone already";
}

TEST_F(MemoryPlacement, TheProgramFileOfAProcessIsWhatTheTestSays) {
    // The memory backend answers from what was set here. A process with nothing set, such as 78,
    // has an empty path.
    platform::memory::setProcessExecutable(77, "/opt/tool/zorvex");
    EXPECT_EQ(platform::processExecutable(77), "/opt/tool/zorvex");
    EXPECT_EQ(platform::processExecutable(78), "");
}

}  // namespace
