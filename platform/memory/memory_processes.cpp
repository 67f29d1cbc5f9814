/*
 * Answers the process calls of the in-process desktop from tables that the tests fill. Starting,
 * opening and ending each append a ProcessCall before the answer is worked out, so refused
 * attempts are recorded too. The two lookups leave the record unchanged.
 */
#include "memory/memory_processes.h"

#include <algorithm>
#include <map>

#include "memory/memory_desktop.h"

namespace platform::memory {
namespace {

ProcessRecord& record() { return desktop().processes; }

}  // namespace

bool startProgram(std::string_view fileName) {
    ProcessRecord& r = record();
    r.calls.push_back({ProcessCall::Kind::Start, std::string(fileName), 0});
    return std::find(r.programs.begin(), r.programs.end(), fileName) != r.programs.end();
}

bool openWithDesktopHandler(std::string_view target, std::function<void(bool)> answered) {
    record().calls.push_back({ProcessCall::Kind::Open, std::string(target), 0});
    // With handlerOpens false, a non-empty target gives answered false while the function still
    // returns true.
    if (answered) answered(!target.empty() && record().handlerOpens);
    return !target.empty();
}

bool endProcess(std::uint32_t processId) {
    record().calls.push_back({ProcessCall::Kind::End, {}, processId});
    // Ids from 1 up to the largest signed 32-bit value are accepted, whether or not the tables
    // know them.
    return processId != 0 && processId <= 0x7FFFFFFF;
}

std::string processExecutable(std::uint32_t processId) {
    auto& known = record().executables;
    auto it = known.find(processId);
    return it == known.end() ? std::string() : it->second;
}

std::optional<std::uint32_t> processUserId(std::uint32_t processId) {
    auto& known = record().userIds;
    auto it = known.find(processId);
    return it == known.end() ? std::nullopt : std::optional<std::uint32_t>(it->second);
}

}  // namespace platform::memory
