#pragma once
// Real processes for platform/processes.h on POSIX systems: posix_spawn, fork and exec, signals
// through process descriptors.
// The x11 backend uses them, as the real desktop runs real programs.
#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/processes.h"

namespace platform::posix {

bool startProgram(std::string_view fileName);
bool openWithDesktopHandler(std::string_view target, std::function<void(bool)> answered);
bool endProcess(std::uint32_t processId);
// endProcess where the system has no process descriptors (pidfd_open answers ENOSYS, or EPERM
// behind a container's filter of calls it does not know): by the
// id alone, checked again before the second signal, which leaves the moment in between to
// chance. Asks and ends as endProcess does; for a valid id only.
bool endProcessById(pid_t pid);
std::string processExecutable(std::uint32_t processId);
std::optional<std::uint32_t> processUserId(std::uint32_t processId);
ProgramRun runProgram(std::string_view program, const std::vector<std::string>& arguments,
                      std::chrono::milliseconds timeLimit, const std::atomic<bool>* stop);

// Where startProgram finds a bare file name: the running program's folder, then the absolute
// folders of PATH; "" when nowhere.
std::string findProgram(std::string_view fileName);

}  // namespace platform::posix
