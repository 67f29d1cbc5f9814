#pragma once
// Starting programs and opening files or addresses with the desktop's handler, never through a
// shell; running a program to its end; ending a process by id. Failures are quiet: the calls
// answer false.
//
// Thread rule: the window thread (on the real desktop they touch no window and are safe from
// any thread). runProgram: any thread, and meant for workers (it waits for the program); it
// touches no window and needs no open desktop.
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Starts a program by its bare file name (no folder in it): first in the folder of the running
// program, then in the absolute folders of PATH (an empty or relative entry is passed over). It
// inherits the working folder and runs detached from the caller.
bool startProgram(std::string_view fileName);

// Opens an address or a file with the desktop's handler (xdg-open on X11).
bool openWithDesktopHandler(std::string_view target);

// How long a handler has to fail before it counts as having opened the target: some stay until
// the player closes what they opened, so only an early end tells.
inline constexpr std::chrono::milliseconds kHandlerVerdictTime{3000};

// Opens like the call above, and tells answered, on the window thread (a posted task, see
// window_thread.h), whether the handler took the target: false when there is no handler or it
// ended with a failure status (no program for the file's type, one that cannot be started);
// true when it ended well, or still runs after kHandlerVerdictTime. Never waits itself. The
// result says whether the handler was started.
bool openWithDesktopHandler(std::string_view target, std::function<void(bool opened)> answered);

// How a run of runProgram ended.
struct ProgramRun {
    enum class Ending {
        Exited,         // it ended by itself with status
        Signalled,      // a signal it did not catch ended it (signal), not the time limit or the stop
        CouldNotStart,  // not found, not a program, or no process could be made
        TimedOut,       // still running at the time limit: ended, with all it started
        Stopped,        // the stop flag was raised while it ran: ended, with all it started
    };
    Ending ending = Ending::CouldNotStart;
    int status = 0;       // Exited: the exit status
    int signal = 0;       // Signalled: the signal
    std::string output;   // the end of what it wrote to its output and error output (at most
                          // kRunOutputKept bytes), for the log
    bool succeeded() const { return ending == Ending::Exited && status == 0; }
};
inline constexpr std::size_t kRunOutputKept = 16 * 1024;

// Plain English for the log: "exited with status 3", "could not be started", ...
std::string describe(const ProgramRun& run);

// Runs a program and waits for its end, never through a shell. program is an absolute path, or
// a bare file name found as startProgram finds it; arguments follow the program's name in its
// argument vector. It runs in a process group of its own, with nothing on its input; what it
// writes is kept only as ProgramRun::output says. At timeLimit, or as soon as *stop (when given)
// is raised, the whole group is ended without a say (SIGKILL) and the call returns at once,
// so that a program that hangs, or a closing console, is never held by it. When the program
// ends by itself, whatever it left running in its group is ended too: nothing of the run
// outlives the call. Nor does it outlive the caller: when the caller's process dies first
// (killed, crashed), the kernel ends the program (SIGKILL). What the program started itself is
// then left to notice its parent's end; Chromium's helpers do so within a moment.
ProgramRun runProgram(std::string_view program, const std::vector<std::string>& arguments,
                      std::chrono::milliseconds timeLimit, const std::atomic<bool>* stop = nullptr);

// Ends the process: asks it to end first, so that it can tidy up (the drawing tool lets go of
// the mouse button), and ends it without a say when it is still there after a moment (about
// 1.5 s). Both signals go to the process the id named at the call: one that has ended
// meanwhile is not confused with a program that was given its id since. False for an id that
// names no single process (0, or one that does not fit a process id), or when the process
// cannot be ended.
bool endProcess(std::uint32_t processId);

// The full path of the program file that the process runs; "" when there is no such process
// or its program cannot be read.
std::string processExecutable(std::uint32_t processId);

// The user the process runs as; nothing when there is no such process.
std::optional<std::uint32_t> processUserId(std::uint32_t processId);

}  // namespace platform
