#include "console/window/page_engine_choice.h"

#include <cstdio>

#include "common/utf8_text.h"
#include "platform/errors.h"

namespace console {
namespace {

// A setting's value as it can be shown in the log: bytes that are no text (control characters,
// broken UTF-8) as \xNN, so that a stray byte neither garbles the line nor hides what was read.
std::string shownValue(const std::string& value) {
    std::string shown;
    for (std::size_t i = 0; i < value.size();) {
        const std::size_t length = common::utf8CharacterAt(value, i).length;
        const auto byte = static_cast<unsigned char>(value[i]);
        if (length == 0 || (length == 1 && (byte < 0x20 || byte == 0x7F))) {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            shown += escaped;
            ++i;
        } else {
            shown.append(value, i, length);
            i += length;
        }
    }
    return shown;
}

}  // namespace

platform::PageEngine choosePageEngine(const common::Settings& settings,
                                      const std::function<platform::PageEngine()>& makeWeb) {
    const std::optional<std::string> value = settings.value(common::Settings::kPageEngine);
    // Result pages build their picture lists with scripts: only the web engine shows what a
    // browser shows, so it is the default wherever the program has it.
    const bool web = value != "static" && makeWeb;
    if (value && *value != "web" && *value != "static")
        platform::reportError("setting page_engine: \"" + shownValue(*value) + "\" is neither web nor static; " +
                              (web ? "web" : "static") + " is used");
    if (web) return makeWeb();
    return platform::staticPageEngine();
}

}  // namespace console
