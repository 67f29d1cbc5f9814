#pragma once
// The real processes of platform/processes.h (used with the x11 backend).
#include <cstdint>
#include <string>
#include <string_view>

namespace platform::x11 {

bool startProgram(std::string_view fileName);
bool openWithDesktopHandler(std::string_view target);
bool endProcess(std::uint32_t processId);
std::string processExecutable(std::uint32_t processId);

// Where startProgram finds a bare file name: the running program's folder, then PATH; "" when
// nowhere.
std::string findProgram(std::string_view fileName);

}  // namespace platform::x11
