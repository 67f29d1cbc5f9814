#pragma once
// Where a program keeps what it says for developers rather than for the player (the web
// engine's diagnostics): the player's state folder, as XDG names it.
#include <filesystem>
#include <optional>
#include <string_view>

namespace common {

// $XDG_STATE_HOME/zorvex/<program>.log, else $HOME/.local/state/zorvex/<program>.log; nothing
// when neither is set (XDG_STATE_HOME counts only when absolute).
std::optional<std::filesystem::path> logFilePath(std::string_view program);

}  // namespace common
