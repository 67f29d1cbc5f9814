/*
 * Brackets a program's windows with set-up and closing: the constructor prepares the toolkit,
 * openDesktop() and run() follow, and the destructor undoes it in reverse.
 */
#include "platform/qt/desktop_program.h"

#include <cstdio>
#include <string>

#include "platform/backend.h"
#include "platform/errors.h"
#include "platform/qt/platform_event_pump.h"
#include "platform/toolkit_windows.h"
#include "platform/workers.h"

namespace platform::qt {

// Only a reference to the texts is kept, and the destructor still reads the name, so they must
// outlive this object.
DesktopProgram::DesktopProgram(int& argc, char** argv, DesktopProgramSetUp setUp) : texts_(setUp.texts) {
    // The programs drive the X11 desktop in screen pixels.
    prepareToolkitForDesktop();
    if (setUp.beforeApplication) setUp.beforeApplication();
    application_.emplace(argc, argv, std::move(setUp.errorBox));
    QApplication::setApplicationName(QString::fromUtf8(texts_.name.data(), static_cast<qsizetype>(texts_.name.size())));
}

DesktopProgram::~DesktopProgram() {
    closeDesktop();
    // As the toolkit's own thread pool would: a fetch still under way ends before the program.
    if (!waitForAllWorkers(kWorkersAtEnd))
        reportError(ErrorKind::Worker, std::string(texts_.name) + ": a worker thread still runs at the end");
    application_.reset();
}

bool DesktopProgram::openDesktop() {
    try {
        openBackend(BackendKind::X11);
    } catch (const PlatformError& error) {
        common::reportNoDisplay(texts_, error.what(), stderr);
        return false;
    }
    desktopOpen_ = true;
    return true;
}

int DesktopProgram::run(const std::function<int()>& windows) {
    // Lives until windows() has returned, so the pump is gone before the desktop can be closed
    // after run().
    PlatformEventPump pump;
    return windows();
}

void DesktopProgram::closeDesktop() {
    // False after a failed open or an earlier close, so the destructor's call closes the backend
    // at most once per open.
    if (!desktopOpen_) return;
    desktopOpen_ = false;
    closeBackend();
}

}  // namespace platform::qt
