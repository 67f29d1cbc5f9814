#pragma once
// Where a program keeps what it says for developers rather than for the player (the web
// engine's diagnostics): the player's state folder, as XDG names it.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace common {

// $XDG_STATE_HOME/zorvex/<program>.log, else $HOME/.local/state/zorvex/<program>.log; nothing
// when neither is set (XDG_STATE_HOME counts only when absolute).
std::optional<std::filesystem::path> logFilePath(std::string_view program);

// A log keeps the first 4 MiB of a run; what comes after is cut off (a page that logs without
// end must not fill the disk).
inline constexpr std::uint64_t kLogFileCap = 4u << 20;

// Starts the log at path afresh (its folder made when missing, readable by its owner alone) and
// gives the descriptor to write it through, -1 (with *why) when it cannot be. A link at path is
// refused rather than followed, so that the truncation never reaches another file, and so is
// anything but a regular file. Whatever is written, by this process or by the children it hands
// the descriptor to, is cut back to the first cap bytes by a thread that looks at the size four
// times a second.
int openCappedLog(const std::filesystem::path& path, std::uint64_t cap = kLogFileCap, std::string* why = nullptr);

}  // namespace common
