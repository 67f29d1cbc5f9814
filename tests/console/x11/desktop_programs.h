#pragma once
// The real programs on a test's Xvfb, as a player has them: zorvex, Pictaro, Vendra.so and the
// layer copied into one folder, run from it, driven with xdotool and looked at through Xlib.
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "platform/types.h"

namespace consolex11 {

using platform::WindowHandle;

// A fresh folder holding the deliverables (with the screen-automation component and its KEdata
// when built); removed at the end.
class ProgramFolder {
public:
    ProgramFolder();
    ~ProgramFolder();
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// A program started in a folder with extra environment (its standard error into errorsFile when
// one is named); killed at the end if still running.
class RunningProgram {
public:
    RunningProgram(const std::filesystem::path& program, const std::filesystem::path& folder,
                   const std::map<std::string, std::string>& environment = {},
                   const std::filesystem::path& errorsFile = {});
    ~RunningProgram();
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    pid_t pid() const { return pid_; }
    void kill(int signal);
    // The exit status once it ended within the time; nothing while it still runs.
    std::optional<int> waitExit(std::chrono::milliseconds limit);

private:
    pid_t pid_ = -1;
};

// Makes this process the reaper of orphaned descendants (Pictaro, started by zorvex), so that
// their exit status can be read with waitOrphan.
void becomeSubreaper();
// The exit status of a descendant that ended within the time; nothing while it still runs.
std::optional<int> waitOrphan(pid_t pid, std::chrono::milliseconds limit);
bool processRuns(pid_t pid);

void xdotool(std::initializer_list<std::string> args);

// Polls find until it gives a window or the time is up (0 then).
WindowHandle waitForWindow(const std::function<WindowHandle()>& find,
                           std::chrono::milliseconds limit = std::chrono::seconds(15));
// The first descendant of window (depth first) of that WM_CLASS class; 0 when none.
WindowHandle findDescendant(WindowHandle window, const std::string& className);

struct Placement {
    WindowHandle parent = 0;
    int x = 0, y = 0, width = 0, height = 0;  // in the parent
    int screenX = 0, screenY = 0;
    bool hasWmState = false;
};
Placement placementOf(WindowHandle window);

// zorvex's client area: its native child below the menu bar.
WindowHandle clientAreaOf(WindowHandle drawingTool);

// A window of class TForm1 made by this test program (another program's, for the console).
WindowHandle makeForeignTForm1(int x, int y);

}  // namespace consolex11
