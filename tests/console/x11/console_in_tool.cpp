/*
 * Drives a console window living in the test process against a separately running zorvex on a
 * virtual display. The desktop and zorvex are static and shared by a suite's tests, while the
 * console belongs to one test. Real pointer input goes out through xdotool, and its effects are
 * seen only while events are pumped here, so each step pumps until a state shows or a time passes.
 */
#include "tests/console/x11/console_in_tool.h"

#include <QLineEdit>

#include <thread>

#include "platform/backend.h"
#include "platform/event_source.h"
#include "platform/toolkit_windows.h"
#include "platform/windows.h"

namespace consolex11 {

using namespace std::chrono_literals;

// The condition is tested before the clock, so it gets one look even with a zero limit, and a
// change made by the last round of events still counts.
bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        platform::dispatchPlatformEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

void pumpFor(std::chrono::milliseconds time) {
    const auto end = std::chrono::steady_clock::now() + time;
    // The extra second lets the condition end the wait, not the limit: for 300ms the limit is
    // 1300ms.
    pumpUntil([&] { return std::chrono::steady_clock::now() > end; }, time + 1s);
}

void ConsoleInTool::startDesktop(bool underWindowManager) {
    xvfb_ = std::make_unique<testsupport::XvfbDisplay>(1920, 1080);
    if (underWindowManager) windowManager_ = std::make_unique<testsupport::WindowManager>();
    platform::prepareToolkitForDesktop();
    // QApplication keeps references to argc and argv, so they must outlive this call.
    static int argc = 1;
    static char name[] = "console_x11_test";
    static char* argv[] = {name, nullptr};
    application_ = std::make_unique<QApplication>(argc, argv);
    platform::openBackend(platform::BackendKind::X11);
    pump_ = std::make_unique<platform::qt::PlatformEventPump>();
    // Must precede the start of zorvex, so that a child it orphans is handed to this process.
    becomeSubreaper();
    programs_ = std::make_unique<ProgramFolder>();
    zorvex_ = std::make_unique<RunningProgram>(
        programs_->path() / "zorvex", programs_->path(),
        std::map<std::string, std::string>{{"XDG_CONFIG_HOME", (programs_->path() / "config").string()}});
    tool_ = waitForWindow([] { return platform::findTopLevelWindow("TForm1"); });
}

// Takes things down in reverse: zorvex ends before its folder is removed, and the display goes
// last because the others are its clients.
void ConsoleInTool::stopDesktop() {
    zorvex_.reset();
    programs_.reset();
    pump_.reset();
    platform::closeBackend();
    application_.reset();
    windowManager_.reset();
    xvfb_.reset();
}

void ConsoleInTool::SetUp() {
    ASSERT_NE(tool_, 0u) << "zorvex did not come up";
    ASSERT_TRUE(std::filesystem::exists(programs_->path() / "KEplugin.so"));
    // zorvex outlives each test, so a title left by an earlier one could satisfy recogniseManually
    // too soon.
    platform::setWindowTitle(tool_, "zorvex");
}

void ConsoleInTool::startConsole(common::Settings settings) {
    console::ConsoleOptions options;
    options.settings = std::move(settings);
    options.programFolder = programs_->path().string();
    options.drawingToolProgram = (programs_->path() / "zorvex").string();
    console_ = std::make_unique<console::ConsoleWindow>(std::move(options));
    console_->show();
    ASSERT_EQ(console_->state.DrawingToolWindow, tool_);
    ASSERT_TRUE(pumpUntil([&] { return placementOf(console_->handle()).width == console::kConsoleWidth; }));
    pumpFor(300ms);
    ASSERT_TRUE(console_->state.PluginObjects[0]) << "the component did not load";
}

platform::Point ConsoleInTool::inGroup(int x, int y, int width, int height) const {
    const Placement console = placementOf(console_->handle());
    // With the console at (0, 300), captureBox() gives x = 0 + 360 + 4 + 16 = 380 and y = 300 + 52
    // + 100 + 16 = 468.
    return {console.screenX + 360 + x + width / 2, console.screenY + 52 + y + height / 2};
}

void ConsoleInTool::moveTo(platform::Point p) {
    xdotool({"mousemove", std::to_string(p.x), std::to_string(p.y)});
    // The handler asks where the pointer is when the move arrives.
    pumpUntil([&] { return platform::cursorPosition().x == p.x && platform::cursorPosition().y == p.y; }, 2s);
    pumpFor(100ms);
}

void ConsoleInTool::click(platform::Point p) {
    moveTo(p);
    xdotool({"click", "1"});
    pumpFor(100ms);
}

void ConsoleInTool::drag(const std::vector<platform::Point>& path, const std::function<void(std::size_t)>& afterMove) {
    moveTo(captureBox());
    xdotool({"mousedown", "1"});
    // Moves sent before the capture begins would not count as part of the drag.
    pumpUntil([&] { return console_->state.CaptureActive == 1; }, 3s);
    for (std::size_t i = 0; i < path.size(); ++i) {
        moveTo(path[i]);
        // Runs with the button still down, so the caller can check the state at point i in
        // mid-drag.
        if (afterMove) afterMove(i);
    }
    xdotool({"mouseup", "1"});
    pumpUntil([&] { return console_->state.CaptureActive == 0; }, 3s);
}

bool ConsoleInTool::recogniseManually(const std::string& word) {
    click(manualButton());
    return pumpUntil([&] { return answer() == word && toolTitle() == word; }, 5s);
}

std::string ConsoleInTool::id() const { return findWidget<QLineEdit>(*console_, "ID编辑框")->text().toStdString(); }
std::string ConsoleInTool::answer() const { return findWidget<QLineEdit>(*console_, "答案编辑框")->text().toStdString(); }
std::string ConsoleInTool::toolTitle() const { return platform::windowTitle(tool_); }

}  // namespace consolex11
