#pragma once
// Starting programs and opening files or addresses with the desktop's handler, never through a
// shell; ending a process by id. Failures are quiet: the calls answer false.
//
// Thread rule: the window thread (on the real desktop they touch no window and are safe from
// any thread).
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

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

// Ends the process: asks it to end first, so that it can tidy up (the drawing tool lets go of
// the mouse button), and ends it without a say when it is still there after a moment (about
// 1.5 s). False for an id that names no single process (0, or one that does not fit a process
// id), or when the process cannot be ended.
bool endProcess(std::uint32_t processId);

// The full path of the program file that the process runs; "" when there is no such process
// or its program cannot be read.
std::string processExecutable(std::uint32_t processId);

}  // namespace platform
