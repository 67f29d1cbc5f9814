#include "drawtool/state/drawing_options.h"

#include <cctype>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <system_error>

#include "common/ascii_text.h"
#include "common/replace_file.h"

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
        if (error == std::errc() && end == text->data() + text->size() && milliseconds >= 1 && milliseconds <= 1000)
            state.frameMilliseconds = milliseconds;
    }
}

bool SaveSetting(const std::string& path, std::string_view key, std::string_view value) {
    if (path.empty()) return false;
    std::string text;
    {
        std::ifstream in(path, std::ios::binary);
        if (in) {
            std::ostringstream whole;
            whole << in.rdbuf();
            text = whole.str();
        }
    }
    // The key's line takes the new value; other lines, comments and sections stay as they are.
    std::string out;
    bool replaced = false;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        const std::string_view line(text.data() + start, (end == std::string::npos ? text.size() : end) - start);
        const std::size_t equals = line.find('=');
        const bool isKey = !replaced && equals != std::string_view::npos && common::trimBlanks(line.substr(0, equals)) == key &&
                           !line.empty() && line.front() != ';' && line.front() != '#';
        if (isKey) {
            out += std::string(key) + " = " + std::string(value);
            replaced = true;
        } else {
            out += line;
        }
        out += '\n';
        if (end == std::string::npos) break;
        start = end + 1;
    }
    if (!replaced) out += std::string(key) + " = " + std::string(value) + "\n";

    // Replaced whole, and readable by the player alone from the first byte written: the file may
    // hold secrets (the mailbox's password), which a file others can read would hold back.
    std::error_code error;
    const std::filesystem::path target(path);
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), error);
    return common::replaceFile(path, out, common::FileAccess::OwnerOnly);
}

}  // namespace drawtool
