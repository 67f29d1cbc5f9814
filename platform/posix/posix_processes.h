#pragma once
// Real processes for platform/processes.h on POSIX systems: posix_spawn, fork and exec, kill.
// The x11 backend uses them, as the real desktop runs real programs.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/processes.h"

namespace platform::posix {

bool startProgram(std::string_view fileName);
bool openWithDesktopHandler(std::string_view target, std::function<void(bool)> answered);
bool endProcess(std::uint32_t processId);
std::string processExecutable(std::uint32_t processId);
ProgramRun runProgram(std::string_view program, const std::vector<std::string>& arguments,
                      std::chrono::milliseconds timeLimit, const std::atomic<bool>* stop);

// Where startProgram finds a bare file name: the running program's folder, then the absolute
// folders of PATH; "" when nowhere.
std::string findProgram(std::string_view fileName);

}  // namespace platform::posix
