/*
 * Sets up one test's surroundings and moves events along inside them. SetUp opens the memory
 * backend first, then makes the folders, the server and the fake library, and the two make
 * functions build a window whose options point at these. They need SetUp to have run, because the
 * default settings ask the running server for its address. TearDown lets go in order of use:
 * window, workers, server and library, folder, backend. Tests wait through pumpUntil and pumpFor,
 * which serve both the backend's events and Qt's.
 */
#include "tests/console/console_fixture.h"

#include <QApplication>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <thread>

#include "memory/memory_desktop.h"
#include "memory/memory_processes.h"
#include "platform/backend.h"
#include "platform/event_source.h"
#include "platform/workers.h"
#include "tests/support/qt_application_environment.h"

namespace consoletest {
namespace {

// Registration happens while the program's globals are set up, before any test runs, and
// GoogleTest owns the environment from then on. The variable exists only to make that call.
[[maybe_unused]] auto* const environment =
    ::testing::AddGlobalTestEnvironment(new testsupport::QtApplicationEnvironment("console_window_test"));

}  // namespace

void ConsoleTest::SetUp() {
    platform::openBackend(platform::BackendKind::Memory);
    previousFolder = std::filesystem::current_path();
    // The process id keeps test programs running side by side apart: process 812 running the test
    // Foo works in console_window_812_Foo.
    folder = std::filesystem::temp_directory_path() /
             ("console_window_" + std::to_string(::getpid()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder);
    programFolder = folder / "program";
    std::filesystem::create_directories(programFolder);
    std::filesystem::create_directories(folder / "work");
    ourTool = (programFolder / "zorvex").string();
    std::ofstream(ourTool) << "program";
    std::filesystem::current_path(folder / "work");
    server = std::make_unique<testsupport::HttpServer>();
    fake = std::make_unique<FakeVendra>();
    // A failure here leaves SetUp at once and skips the test body, but TearDown still runs.
    ASSERT_TRUE(fake->handle);
    for (int n = 1; n <= 10; ++n) fake->set(n, nullptr);
}

void ConsoleTest::makeConsole(std::string settingsText, std::string libraryPath) {
    // The old console has to go first: assigning the new one directly would build it while the old
    // one still lived.
    window.reset();
    console::ConsoleOptions options;
    options.settings = common::Settings::fromText(settingsText.empty() ? defaultSettings() : settingsText);
    options.libraryPath = std::move(libraryPath);
    options.programFolder = programFolder.string();
    options.drawingToolProgram = ourTool;
    window = std::make_unique<console::ConsoleWindow>(std::move(options));
}

void ConsoleTest::makeConsoleWithSettingsFile(const std::string& settingsText) {
    window.reset();
    std::filesystem::create_directories(settingsFile().parent_path());
    // The line break keeps the test's first setting off the search_host line, which has none of
    // its own. The unnamed stream closes at the end of this statement, so the file is complete
    // before fromFile reads it.
    std::ofstream(settingsFile()) << defaultSettings() << "\n" << settingsText;
    console::ConsoleOptions options;
    options.settings = common::Settings::fromFile(settingsFile().string());
    options.libraryPath = fakeLibraryPath();
    options.programFolder = programFolder.string();
    options.drawingToolProgram = ourTool;
    window = std::make_unique<console::ConsoleWindow>(std::move(options));
}

platform::WindowHandle ConsoleTest::makeDrawingTool(const std::string& title, std::uint32_t process) {
    platform::memory::setProcessExecutable(process, ourTool);
    return platform::memory::desktop().createWindow(0, "TForm1", title, process);
}

void ConsoleTest::TearDown() {
    window.reset();
    // As the program's end does: a fetch still under way ends before its server goes.
    platform::waitForAllWorkers(std::chrono::seconds(20));
    server.reset();
    fake.reset();
    // Steps out of the test's folder before the next line deletes it.
    std::filesystem::current_path(previousFolder);
    std::filesystem::remove_all(folder);
    platform::closeBackend();
}

// The condition is checked before the clock, so one that already holds returns true at once, and
// whatever the last round of events brought about still counts after the limit has passed.
bool ConsoleTest::pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        platform::dispatchPlatformEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

void ConsoleTest::pumpFor(std::chrono::milliseconds time) {
    const auto end = std::chrono::steady_clock::now() + time;
    // The extra second keeps the limit from ending the wait first: for 150 ms the limit is 1150
    // ms.
    pumpUntil([&] { return std::chrono::steady_clock::now() > end; }, time + std::chrono::seconds(1));
}

std::string ConsoleTest::fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // The empty braces are the end-of-stream iterator. A file that cannot be opened gives an empty
    // string, not an error.
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace consoletest
