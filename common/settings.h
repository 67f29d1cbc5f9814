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
    // Keys of the console's notice file, service window and mailbox.
    static constexpr std::string_view kNoticeHost = "notice_host";
    static constexpr std::string_view kMailHost = "mail_host";
    static constexpr std::string_view kMailPort = "mail_port";
    static constexpr std::string_view kMailUser = "mail_user";
    static constexpr std::string_view kMailPassword = "mail_password";
    static constexpr std::string_view kMailRequireTls = "mail_require_tls";  // yes: STLS or no login
    static constexpr std::string_view kMailCaFile = "mail_ca_file";  // certificates trusted for STLS
    static constexpr std::string_view kAccessCode = "access_code";
    // The console's page engine: "web" (Chromium, runs the page's scripts; the default) or
    // "static" (libcurl and an HTML parse, no scripts).
    static constexpr std::string_view kPageEngine = "page_engine";
    // The class the console's plus sign binds to (contained, in any letter case): the browser's
    // for a game in a browser; unset: "FlashPlayer".
    static constexpr std::string_view kGameClass = "game_class";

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

    // A secret (a password): the environment's value when set and not empty; else the file's,
    // but only when the file can be read and written by its owner alone. A value held back for
    // that reason sets heldBack. Values given as text (no file) count as private.
    std::optional<std::string> secretValue(std::string_view key, bool* heldBack = nullptr) const;

    // The variable that overrides key: "ZORVEX_" + key in capitals, '-' and '.' as '_'.
    static std::string environmentName(std::string_view key);

private:
    std::map<std::string, std::string, std::less<>> values_;
    bool ownerOnly_ = true;  // false when the file could be read by others than its owner
};

// The value of a yes/no setting: 1, yes, true or on; 0, no, false or off (in any case, blanks
// around ignored). Nothing for any other value, so that the feature keeps its default.
std::optional<bool> parseYesNo(std::string_view text);

}  // namespace common
