// The tests' side of the memory desktop's processes: the recorded calls, and what the desktop
// knows of programs and processes.
#include <utility>

#include "memory/memory_desktop.h"
#include "memory/memory_processes.h"

namespace platform::memory {
namespace {
ProcessRecord& record() { return desktop().processes; }
}  // namespace

const std::vector<ProcessCall>& recordedProcessCalls() { return record().calls; }
void clearRecordedProcessCalls() { record().calls.clear(); }
void provideProgram(std::string_view fileName) { record().programs.emplace_back(fileName); }

void setDesktopHandlerOpens(bool opens) { record().handlerOpens = opens; }

void setProcessExecutable(std::uint32_t processId, std::string path) {
    record().executables[processId] = std::move(path);
}

void setProcessUserId(std::uint32_t processId, std::uint32_t userId) { record().userIds[processId] = userId; }

}  // namespace platform::memory
