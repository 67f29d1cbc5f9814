#include "platform/processes.h"

#include "src/internal.h"

namespace platform {

bool startProgram(std::string_view fileName) { return backend().startProgram(fileName); }
bool openWithDesktopHandler(std::string_view target) { return backend().openWithDesktopHandler(target); }
bool endProcess(std::uint32_t processId) { return backend().endProcess(processId); }

std::string processExecutable(std::uint32_t processId) { return backend().processExecutable(processId); }

}  // namespace platform
