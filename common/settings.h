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
    static constexpr std::string_view kMailRequireTls = "mail_require_tls";  // STLS or no login; no: in the clear without it
    static constexpr std::string_view kMailCaFile = "mail_ca_file";  // certificates trusted for STLS
    static constexpr std::string_view kAccessCode = "access_code";
    // The console's page engine: "web" (Chromium, runs the page's scripts; the default) or
    // "static" (libcurl and an HTML parse, no scripts).
    static constexpr std::string_view kPageEngine = "page_engine";
    // The class the console's plus sign binds to (contained, in any letter case): the browser's
    // for a game in a browser; unset: "FlashPlayer".
    static constexpr std::string_view kGameClass = "game_class";
    // The console's 自定义 edition, for a game in a browser: whether it is chosen, the marked
    // areas of the game window ("x1,y1,x2,y2"), the colours its question line is read with, the
    // prefix cut from a reading, and the page's font for building the dictionary.
    static constexpr std::string_view kCustomEdition = "custom_edition";
    static constexpr std::string_view kCustomQuestionArea = "custom_question_area";
    static constexpr std::string_view kCustomGiveUpArea = "custom_giveup_area";
    static constexpr std::string_view kCustomTextColours = "custom_text_colours";
    static constexpr std::string_view kCustomInkColour = "custom_ink_colour";
    static constexpr std::string_view kCustomPrefix = "custom_prefix";
    static constexpr std::string_view kCustomFontFamily = "custom_font_family";
    static constexpr std::string_view kCustomFontSize = "custom_font_size";

    // Reads the user's settings file; a missing or unreadable file gives no values, and so does
    // one that is no regular file (a FIFO, a device) or is larger than 1 MiB.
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

    // The file these settings were read from ("" when given as text).
    const std::string& path() const { return path_; }

    // Keeps the value for the key: in these settings, and in the file they were read from, where
    // the key's line is replaced (or a line added) and every other line stays as it is; the file
    // is written whole or not at all, readable by its owner alone (it may hold secrets), its
    // folder made when missing. The file is read afresh first, so that what another program wrote
    // meanwhile is kept. False with *why when the file cannot be written, when there is no file
    // (settings given as text keep the value in memory only), or for a value with a line break.
    bool store(std::string_view key, std::string_view value, std::string* why = nullptr);

    // The variable that overrides key: "ZORVEX_" + key in capitals, '-' and '.' as '_'.
    static std::string environmentName(std::string_view key);

private:
    std::map<std::string, std::string, std::less<>> values_;
    std::string path_;
    bool ownerOnly_ = true;  // false when the file could be read by others than its owner
};

// Sets key to value in the settings file at path, keeping every other line as it is (every line
// of the key takes the value, since the last one read wins); makes the file and its folder when
// missing. The file is replaced whole and is readable by its owner alone afterwards: it may hold
// secrets. False (with *why) when it cannot be written, the file then as it was, and for a key
// that is none or a value with a line break.
// A settings file that is a link is replaced at the link's target, the link kept. Stores of
// several programs are taken one at a time (a hidden lock file beside the settings,
// ".settings.ini.lock"), so that none loses another's value. A file that is there but cannot
// be read (a FIFO, a device, a file beyond 1 MiB) is refused and left alone.
bool storeSettingInFile(const std::string& path, std::string_view key, std::string_view value, std::string* why = nullptr);

// The settings text with key's lines set to value (or the line added at the end), every other
// line as it was: the text storeSettingInFile writes. Key and value must be a line's (trimmed,
// no line break).
std::string settingsTextWithValue(std::string_view text, std::string_view key, std::string_view value);

// The value of a yes/no setting: 1, yes, true or on; 0, no, false or off (in any case, blanks
// around ignored). Nothing for any other value, so that the feature keeps its default.
std::optional<bool> parseYesNo(std::string_view text);

}  // namespace common
