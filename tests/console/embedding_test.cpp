// The embedding rules on the memory desktop: which TForm1 window the console joins, the
// desktop's icon view when there is none, moving with the size kept, and the console window
// placed at (0, 300) of the drawing tool's client area and closing with it.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <fstream>

#include "console/embedding/embedding.h"
#include "memory/memory_desktop.h"
#include "memory/memory_processes.h"
#include "platform/window_placement.h"
#include "platform/windows.h"
#include "tests/console/console_fixture.h"

namespace consoletest {
namespace {

using platform::WindowHandle;

class Embedding : public ConsoleTest {
protected:
    void SetUp() override {
        ConsoleTest::SetUp();
        // The file name is the same as our tool's and only the folder differs, so a comparison by
        // name alone would take the wrong program for ours.
        otherTool = (folder / "other" / "zorvex").string();
        std::filesystem::create_directories(folder / "other");
        std::ofstream(otherTool) << "program";
    }
    // A TForm1 window of a process that runs program.
    WindowHandle toolWindow(std::uint32_t process, const std::string& program) {
        // The executable is set before the window appears, so the window's process can be looked
        // up from the start.
        platform::memory::setProcessExecutable(process, program);
        return desk().createWindow(0, "TForm1", "", process);
    }
    static platform::memory::MemoryDesktop& desk() { return platform::memory::desktop(); }
    std::string otherTool;
};

TEST_F(Embedding, TheConsoleJoinsTheFirstTForm1OfOurDrawingTool) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::uint32_t, bool>> windows;  // process, runs our drawing tool
        int expected;  // index into windows, -1: none
    };
    // In the second case window 0 belongs to process 102, which runs the other program, so window
    // 1 of process 103 is expected: being first is not enough, the program has to match as well.
    const Case cases[] = {
        {"ours alone", {{101, true}}, 0},
        {"another program's TForm1 comes first", {{102, false}, {103, true}}, 1},
        {"two of ours: the first", {{104, true}, {105, true}}, 0},
        {"none is ours", {{106, false}}, -1},
        {"no TForm1", {}, -1},
        {"a process that runs nothing readable", {{0x7FFFFFF0, false}}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the windows of the case before, which would otherwise be found first.
        desk().reset();
        desk().createWindow(0, "Shell_TrayWnd");
        std::vector<WindowHandle> made;
        for (auto [process, ours] : c.windows) {
            // No executable is set for this process, so its window must be passed over and must
            // not stop the search.
            if (process == 0x7FFFFFF0)
                made.push_back(desk().createWindow(0, "TForm1", "", process));
            else
                made.push_back(toolWindow(process, ours ? ourTool : otherTool));
        }
        const WindowHandle found = console::FindDrawingToolWindow(ourTool);
        EXPECT_EQ(found, c.expected < 0 ? console::kNoWindow : made[c.expected]);
        // Without a window the process id is -1, which no listed process uses.
        EXPECT_EQ(console::ProcessIdOfWindow(found), c.expected < 0 ? -1 : static_cast<std::int32_t>(c.windows[c.expected].first));
    }
}

TEST_F(Embedding, WithoutADrawingToolTheDesktopsIconViewIsTheParent) {
    struct Case {
        const char* what;
        bool desktop;
        bool desktopHasChild;
    };
    for (const Case& c : {Case{"the icon view inside the desktop", true, true}, Case{"the desktop itself", true, false},
                          Case{"no desktop: a top-level window", false, false}}) {
        SCOPED_TRACE(c.what);
        desk().reset();
        // An ordinary window comes first, so simply taking the first top-level window as the
        // desktop would fail.
        desk().createWindow(0, "Other");
        WindowHandle desktop = 0, iconView = 0;
        if (c.desktop) {
            desktop = desk().createWindow(0, "Desktop");
            desk().find(desktop)->desktopType = true;
            if (c.desktopHasChild) iconView = desk().createWindow(desktop, "IconView");
        }
        const WindowHandle child = desk().createWindow(0, "Child");
        console::EmbedIntoWindow(child, console::kNoWindow);
        // When there is no desktop both handles are still 0, so the expected parent is 0, a
        // top-level window.
        EXPECT_EQ(platform::parentWindow(child), c.desktopHasChild ? iconView : desktop);
    }
}

TEST_F(Embedding, MovingKeepsWhatIsNotGiven) {
    const WindowHandle parent = desk().createWindow(0, "Parent");
    platform::moveWindow(parent, 100, 50, 500, 600);
    const WindowHandle child = desk().createWindow(0, "Child");
    platform::moveWindow(child, 7, 8, 440, 252);
    console::EmbedIntoWindow(child, parent);
    console::MoveWindowKeepSize(child, 0, 300, std::nullopt, std::nullopt);
    // moveWindow takes a position and a size, windowRect gives edges: 100 + 0 = 100, 50 + 300 =
    // 350, then 100 + 440 = 540 and 350 + 252 = 602.
    EXPECT_EQ(platform::windowRect(child), (platform::Rect{100, 350, 540, 602}));
    console::MoveWindowKeepSize(child, std::nullopt, std::nullopt, 10, 20);
    // The kept position is read in screen pixels and given back in the parent's, as the system
    // does: the window moves by its parent's offset.
    EXPECT_EQ(platform::windowRect(child), (platform::Rect{200, 400, 210, 420}));
}

TEST_F(Embedding, TheConsoleSitsAt0300OfTheClientAreaAndEndsWithTheDrawingTool) {
    toolWindow(201, otherTool);  // another program's TForm1 first
    const WindowHandle tool = toolWindow(202, ourTool);
    // The tool stands away from the screen's left edge and its client area starts 22 pixels down,
    // so a console placed by the screen or by the outer frame would miss the expected position.
    platform::moveWindow(tool, 1235, 0, 446, 627);
    const WindowHandle clientArea = desk().createWindow(tool, "");
    platform::moveWindow(clientArea, 0, 22, 446, 605);
    // Declared before the console is made, because the console picks its parent while it starts.
    ASSERT_TRUE(platform::declareClientArea(tool, clientArea));

    makeConsole();
    EXPECT_EQ(window->state.DrawingToolWindow, tool);
    EXPECT_EQ(window->state.DrawingToolProcessId, 202);
    EXPECT_EQ(platform::parentWindow(window->handle()), clientArea);
    const auto rect = platform::windowRect(window->handle());
    ASSERT_TRUE(rect);
    EXPECT_EQ(rect->left, 1235);
    // The tool's top is 0, its client area begins at 22 and the console sits 300 below that, at
    // 322.
    EXPECT_EQ(rect->top, 22 + 300);

    // The spy has to listen before the tool's window is destroyed, or it could miss the signal.
    QSignalSpy closed(window.get(), &console::ConsoleWindow::closed);
    desk().destroyWindow(tool);
    EXPECT_TRUE(pumpUntil([&] { return closed.count() == 1; }));
}

TEST_F(Embedding, WithoutOurDrawingToolTheConsoleStaysOnItsOwn) {
    toolWindow(301, otherTool);
    makeConsole();
    EXPECT_EQ(window->state.DrawingToolWindow, console::kNoWindow);
    EXPECT_EQ(window->state.DrawingToolProcessId, -1);
    EXPECT_EQ(platform::parentWindow(window->handle()), 0u);
    // With no parent the same 300 counts from the top of the screen.
    EXPECT_EQ(platform::windowRect(window->handle())->top, 300);
}

}  // namespace
}  // namespace consoletest
