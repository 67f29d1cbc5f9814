#pragma once
// What both programs do around their windows, once: the toolkit set up for the desktop, with
// the application object that shows a slot's error (application.h); the desktop opened, a
// failure told as a missing display is; the layer's events served from Qt's loop while the
// windows run (platform_event_pump.h); and the closing: the desktop closed, the workers still
// running waited for (workers.h), then the toolkit. What is a program's own (its arguments,
// its work folder, a single running copy, its log) stays in its main().
//
// Thread rule: the window thread, which is the thread that runs main().
#include <chrono>
#include <functional>
#include <optional>

#include "common/program_info.h"
#include "platform/qt/application.h"

namespace platform::qt {

struct DesktopProgramSetUp {
    // The program's name and help: the application's name, and what a failed open prints.
    const common::ProgramTexts& texts;
    // Runs after the toolkit's set-up for the desktop and before the application object exists
    // (the web engine's set-up).
    std::function<void()> beforeApplication = {};
    Application::ErrorBox errorBox = {};
};

class DesktopProgram {
public:
    // A worker the program's end waits for ends within its own time-outs (a notice file's fetch
    // has 15 s); this bounds the wait should one not.
    static constexpr std::chrono::seconds kWorkersAtEnd{20};

    DesktopProgram(int& argc, char** argv, DesktopProgramSetUp setUp);
    // The closing: closeDesktop(), the workers, the toolkit.
    ~DesktopProgram();
    DesktopProgram(const DesktopProgram&) = delete;
    DesktopProgram& operator=(const DesktopProgram&) = delete;

    Application& application() { return *application_; }

    // Opens the X11 desktop; false, with the reason on standard error, when it cannot.
    bool openDesktop();
    // Runs windows (which makes the program's windows, runs the toolkit's loop and lets its
    // windows go) with the layer's events served from that loop; returns its answer.
    int run(const std::function<int()>& windows);
    // Closes the desktop now, when it is open.
    void closeDesktop();

private:
    const common::ProgramTexts& texts_;
    std::optional<Application> application_;
    bool desktopOpen_ = false;
};

}  // namespace platform::qt
