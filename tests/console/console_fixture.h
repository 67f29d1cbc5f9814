#pragma once
// The console window on Qt's offscreen platform and the memory desktop, in a fresh working
// folder with a program folder of its own, bound to the fake picture-search library, with a
// loopback HTTP server for the results pages.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "console/window/console_board.h"
#include "console/window/console_custom_edition.h"
#include "console/window/console_notice.h"
#include "console/window/console_question_reading.h"
#include "console/window/console_search.h"
#include "console/window/console_window.h"
#include "console/window/service_window.h"
#include "platform/types.h"
#include "tests/console/fake_vendra.h"
#include "tests/console/find_widget.h"
#include "tests/support/http_server.h"

namespace consoletest {

class ConsoleTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A fresh console; search_host points at the server unless the settings text says otherwise.
    void makeConsole(std::string settingsText = {}, std::string libraryPath = fakeLibraryPath());
    // The same with the settings in a file (settingsFile()), where the console keeps what it stores.
    void makeConsoleWithSettingsFile(const std::string& settingsText);
    std::filesystem::path settingsFile() const { return folder / "config" / "zorvex" / "settings.ini"; }
    // A TForm1 window of our drawing tool's process (a process that runs ourTool).
    platform::WindowHandle makeDrawingTool(const std::string& title = {}, std::uint32_t process = 4242);
    // Runs the layer's posted work and Qt's events until done() or the time is up.
    bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(10));
    void pumpFor(std::chrono::milliseconds time);

    std::string defaultSettings() const { return "search_host = " + server->url(""); }
    static std::string fileBytes(const std::filesystem::path& path);

    std::unique_ptr<testsupport::HttpServer> server;
    std::unique_ptr<FakeVendra> fake;
    std::unique_ptr<console::ConsoleWindow> window;
    std::filesystem::path folder, programFolder, previousFolder;
    std::string ourTool;  // the drawing tool program the console joins
};

}  // namespace consoletest
