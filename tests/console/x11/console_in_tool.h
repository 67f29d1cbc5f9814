#pragma once
// The console in the test's own process, embedded into the real zorvex on a fresh Xvfb (under
// openbox when asked), with the programs' folder and its screen-automation component: the test
// reads its controls directly and works them with the real pointer through xdotool.
#include <gtest/gtest.h>

#include <QApplication>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/settings.h"
#include "console/window/console_window.h"
#include "platform/input.h"
#include "platform/qt/platform_event_pump.h"
#include "tests/console/find_widget.h"
#include "tests/console/x11/desktop_programs.h"
#include "tests/support/window_manager.h"
#include "tests/support/xvfb_display.h"

namespace consolex11 {

using consoletest::findWidget;

// Qt's events and the layer's, until done() or the time is up.
bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(10));
void pumpFor(std::chrono::milliseconds time);

class ConsoleInTool : public ::testing::Test {
protected:
    // From SetUpTestSuite: the display, Qt, the layer, the programs' folder and zorvex.
    static void startDesktop(bool underWindowManager);
    static void stopDesktop();

    // zorvex is up with the component beside it; its title is set back to "zorvex".
    void SetUp() override;
    void TearDown() override { console_.reset(); }
    // The console, inside zorvex, with the component of the programs' folder.
    void startConsole(common::Settings settings = {});

    // A control's centre on the screen: its place in 分组框1, which sits at (360, 52).
    platform::Point inGroup(int x, int y, int width, int height) const;
    platform::Point captureBox() const { return inGroup(4, 100, 32, 32); }
    platform::Point manualButton() const { return inGroup(4, 62, 60, 18); }
    platform::Point automaticBox() const { return inGroup(3, 82, 68, 15); }

    void moveTo(platform::Point p);
    void click(platform::Point p);
    // Presses on the plus sign and moves over each point; released at the last.
    void drag(const std::vector<platform::Point>& path, const std::function<void(std::size_t)>& afterMove = {});

    // Clicks 手动识题按钮 and waits for the word in 答案编辑框 and zorvex's title.
    bool recogniseManually(const std::string& word);

    std::string id() const;
    std::string answer() const;
    std::string toolTitle() const;

    static inline std::unique_ptr<testsupport::XvfbDisplay> xvfb_;
    static inline std::unique_ptr<testsupport::WindowManager> windowManager_;
    static inline std::unique_ptr<QApplication> application_;
    static inline std::unique_ptr<platform::qt::PlatformEventPump> pump_;
    static inline std::unique_ptr<ProgramFolder> programs_;
    static inline std::unique_ptr<RunningProgram> zorvex_;
    static inline WindowHandle tool_ = 0;
    std::unique_ptr<console::ConsoleWindow> console_;
};

}  // namespace consolex11
