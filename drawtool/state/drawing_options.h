#pragma once
// The drawing options of our own that live in the settings file: line mode, the failsafe and the
// drawing surface's frame time. The menu switches the first two and saves them at once.
#include <string>
#include <string_view>

#include "common/settings.h"
#include "drawtool/state/drawtool_state.h"

namespace drawtool {

inline constexpr std::string_view kLineModeKey = "line_mode";    // "1": on; off by default
inline constexpr std::string_view kFailsafeKey = "failsafe";     // "0": off; on by default
inline constexpr std::string_view kFrameTimeKey = "frame_time";  // milliseconds, 1 to 1000; 16 by default

// Takes the options from the settings; a value that is not understood keeps the default.
void ApplyDrawingOptions(const common::Settings& settings, DrawToolState& state);

// Sets key to value in the settings file at path, keeping every other line as it is; makes the
// file (and its folder) when missing. The file is replaced whole and is readable by its owner
// alone afterwards. False when it cannot be written (the file then stays as it was).
bool SaveSetting(const std::string& path, std::string_view key, std::string_view value);

}  // namespace drawtool
