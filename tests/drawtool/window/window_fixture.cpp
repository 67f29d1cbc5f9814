/*
 * Runs the main window against the memory backend, in a working folder of its own and with its
 * dialogs recorded. SetUp prepares these surroundings before it builds the form, and TearDown
 * destroys the form first, so the window never outlives what it uses. The application's error
 * handler looks up the dialogs when an error arrives, so an error in a slot reaches the running
 * test's recorder. The current folder and the dialogs are shared by the whole process, so tests
 * within it must run one after another.
 */
#include "tests/drawtool/window/window_fixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <csignal>
#include <unistd.h>

#include "drawtool/window/dialogs.h"
#include "platform/backend.h"
#include "platform/memory/memory_input.h"
#include "platform/pending_events.h"
#include "platform/qt/application.h"
#include "tests/support/qt_application_environment.h"

namespace windowtest {
namespace {

// The program's own application object, with its safety net for errors in slots, which shows
// them in the drawing tool's error box.
[[maybe_unused]] auto* const environment = ::testing::AddGlobalTestEnvironment(new testsupport::QtApplicationEnvironment(
    "drawtool_window_test", [](int& argc, char** argv) -> std::unique_ptr<QApplication> {
        return std::make_unique<platform::qt::Application>(
            argc, argv, [](QWidget* parent, const QString& text) { drawtool::dialogs().showError(parent, text); });
    }));

}  // namespace

FileSizeLimit::FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    savedHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered; an unprivileged process could not raise the hard limit again
    // in the destructor.
    const rlimit limit{bytes, saved_.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, savedHandler_);
}

void WindowTest::SetUp() {
    platform::openBackend(platform::BackendKind::Memory);
    previousFolder = std::filesystem::current_path();
    // The process id keeps test programs running side by side out of each other's folders.
    folder = std::filesystem::temp_directory_path() /
             ("drawtool_window_" + std::to_string(::getpid()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);
    drawtool::setDialogs(&dialogs);
    makeForm();
}

void WindowTest::makeForm(const std::string& settingsText) {
    // make_unique runs before the assignment, so without this reset the old and new windows would
    // live at once.
    form.reset();
    form = std::make_unique<drawtool::TForm1>(common::Settings::fromText(settingsText));
    // The menu's options are saved in the test's folder, never in the user's settings.
    form->setSettingsPath((folder / "settings.ini").string());
}

void WindowTest::TearDown() {
    form.reset();
    drawtool::setDialogs(nullptr);
    std::filesystem::current_path(previousFolder);
    std::filesystem::remove_all(folder);
    platform::closeBackend();
}

void HotKeyWindowTest::SetUp() {
    WindowTest::SetUp();
    widget<QLineEdit>("Edit3")->setText(QStringLiteral("0"));
    platform::memory::placeCursor({300, 200});
    platform::memory::clearRecordedInput();
}

void HotKeyWindowTest::TearDown() {
    // Removed while the form still exists, as a test's hook may refer to it.
    platform::setPendingEventsHook({});
    WindowTest::TearDown();
}

QStringList HotKeyWindowTest::logLines() const {
    return widget<QPlainTextEdit>("Memo1")->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

common::Picture grid(int width, int height, common::Colour background, common::Colour ink,
                     bool (*isInk)(int x, int y)) {
    common::Picture picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) picture.setPixel(x, y, isInk(x, y) ? ink : background);
    return picture;
}

}  // namespace windowtest
