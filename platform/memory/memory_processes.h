#pragma once
// The memory desktop's processes: every start, open and end is recorded, nothing runs.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include "memory/memory_entries.h"

namespace platform::memory {

struct ProcessCall {
    enum class Kind { Start, Open, End };
    Kind kind = Kind::Start;
    std::string text;          // Start: the file name; Open: the target
    std::uint32_t processId = 0;  // End
    friend bool operator==(const ProcessCall&, const ProcessCall&) = default;
};

const std::vector<ProcessCall>& recordedProcessCalls();
void clearRecordedProcessCalls();

// A program that startProgram finds; any other name is missing (the call answers false).
void provideProgram(std::string_view fileName);

// Whether the desktop's handler takes what it is given (it does unless told otherwise).
void setDesktopHandlerOpens(bool opens);

// The program file that processExecutable names for the process.
void setProcessExecutable(std::uint32_t processId, std::string path);
// The user that processUserId names for the process (none unless set).
void setProcessUserId(std::uint32_t processId, std::uint32_t userId);

}  // namespace platform::memory
