#pragma once
// The user's settings: an INI file in the XDG configuration folder
// ($XDG_CONFIG_HOME/zorvex/settings.ini, else ~/.config/zorvex/settings.ini), each value
// overridable by an environment variable named ZORVEX_ + the key in capitals
// (game_host -> ZORVEX_GAME_HOST). A key that is missing or empty is unset, and the feature
// that needs it is off. Values may be secrets: this class never logs or prints them.
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace common {

class Settings {
public:
    // Keys of the drawing tool.
    static constexpr std::string_view kGameHost = "game_host";
    static constexpr std::string_view kSearchHost = "search_host";

    // Reads the user's settings file; a missing or unreadable file gives no values.
    static Settings load();
    static Settings fromFile(const std::string& path);
    // "key = value" lines; blank lines, lines starting with ';' or '#', and [section] headers
    // are skipped (keys are unique across sections). Blanks around keys and values are trimmed.
    static Settings fromText(std::string_view text);

    // $XDG_CONFIG_HOME/zorvex/settings.ini, else $HOME/.config/zorvex/settings.ini; "" when
    // neither variable is set.
    static std::string defaultPath();

    // The environment's value when set and not empty, else the file's; nothing when unset.
    std::optional<std::string> value(std::string_view key) const;

    // The variable that overrides key: "ZORVEX_" + key in capitals, '-' and '.' as '_'.
    static std::string environmentName(std::string_view key);

private:
    std::map<std::string, std::string, std::less<>> values_;
};

}  // namespace common
