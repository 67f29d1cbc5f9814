/*
 * Turns settings text into the drawing fields of the state, putting a default where a value does
 * not parse, and hands single settings on to be stored in the file.
 */
#include "drawtool/state/drawing_options.h"

#include <cctype>
#include <charconv>
#include <optional>
#include <system_error>

#include "common/ascii_text.h"

namespace drawtool {
namespace {

std::optional<bool> flag(const common::Settings& settings, std::string_view key) {
    return common::parseYesNo(settings.value(key).value_or(""));
}

}  // namespace

void ApplyDrawingOptions(const common::Settings& settings, DrawToolState& state) {
    state.lineMode = flag(settings, kLineModeKey).value_or(false);
    state.failsafe = flag(settings, kFailsafeKey).value_or(true);
    state.frameMilliseconds = 16;
    if (const std::optional<std::string> text = settings.value(kFrameTimeKey)) {
        int milliseconds = 0;
        const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), milliseconds);
        // from_chars stops at the first character that does not fit, so the end check turns down
        // "20ms"; "0" and "1001" fail the range, and 16 stays.
        if (error == std::errc() && end == text->data() + text->size() && milliseconds >= 1 && milliseconds <= 1000)
            state.frameMilliseconds = milliseconds;
    }
}

bool SaveSetting(const std::string& path, std::string_view key, std::string_view value) {
    return common::storeSettingInFile(path, key, value);
}

}  // namespace drawtool
