/*
 * Only works out a path from the environment; it creates no folder and opens no file.
 */
#include "common/log_file.h"

#include <cstdlib>
#include <string>

namespace common {

std::optional<std::filesystem::path> logFilePath(std::string_view program) {
    const std::string file = std::string(program) + ".log";
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state && *state == '/') return std::filesystem::path(state) / "zorvex" / file;
    const char* home = std::getenv("HOME");
    // An empty HOME counts as unset, as it would give a relative path.
    if (home && *home) return std::filesystem::path(home) / ".local/state/zorvex" / file;
    return std::nullopt;
}

}  // namespace common
