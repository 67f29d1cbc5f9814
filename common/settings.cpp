#include "common/settings.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

#include "common/ascii_text.h"
#include "common/file_lock.h"
#include "common/regular_file.h"
#include "common/replace_file.h"

namespace common {

std::optional<bool> parseYesNo(std::string_view text) {
    // Trimmed and lowered first, so " Yes " is true; "2" or an empty text matches neither list and
    // gives nothing.
    const std::string word = lowerAscii(trimBlanks(text));
    for (std::string_view yes : {"1", "yes", "true", "on"})
        if (word == yes) return true;
    for (std::string_view no : {"0", "no", "false", "off"})
        if (word == no) return false;
    return std::nullopt;
}

Settings Settings::fromText(std::string_view text) {
    Settings settings;
    while (!text.empty()) {
        auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // The line is taken off the text before any check below, so each continue still moves
        // forward. A last line without a line break empties the text and ends the loop.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        line = trimBlanks(line);
        if (line.empty() || line.front() == ';' || line.front() == '#' || line.front() == '[') continue;
        auto equals = line.find('=');
        if (equals == std::string_view::npos) continue;
        std::string_view key = trimBlanks(line.substr(0, equals));
        if (key.empty()) continue;
        // Only the first '=' splits the line: "a = b=c" gives key "a" and value "b=c". A key met
        // again overwrites the earlier value, and an empty value is kept here but read as unset
        // later.
        settings.values_[std::string(key)] = std::string(trimBlanks(line.substr(equals + 1)));
    }
    return settings;
}

Settings Settings::fromFile(const std::string& path) {
    // A missing file is where values the program keeps will go; one that cannot be read (a FIFO,
    // a device, a folder, a file beyond the cap) gives no values either.
    const RegularFileRead file = readRegularFile(path, kMaxSettingsFileBytes);
    Settings settings = file.ok() ? fromText(file.bytes) : Settings{};
    settings.path_ = path;
    if (!file.ok()) return settings;
    // Group and others must have no rights, and the file must be the user's own.
    struct stat status {};
    settings.ownerOnly_ = ::stat(path.c_str(), &status) == 0 && (status.st_mode & 077) == 0 &&
                          status.st_uid == ::getuid();
    return settings;
}

namespace {

// The key of an INI line as fromText reads it; empty for a line that sets nothing.
std::string_view keyOfLine(std::string_view line) {
    // These skips must stay in step with fromText, or storeSettingInFile would replace a line that
    // is never read, or miss one that is.
    line = trimBlanks(line);
    if (line.empty() || line.front() == ';' || line.front() == '#' || line.front() == '[') return {};
    const auto equals = line.find('=');
    return equals == std::string_view::npos ? std::string_view{} : trimBlanks(line.substr(0, equals));
}

// Why the key and value cannot be a line of the file; nullptr when they can.
const char* refusalOf(std::string_view key, std::string_view value) {
    // A key that starts as a comment or a section would make a line that sets nothing.
    if (key.empty() || key.find_first_of("=\r\n") != std::string_view::npos || key.front() == ';' ||
        key.front() == '#' || key.front() == '[')
        return "not a key";
    if (value.find_first_of("\r\n") != std::string_view::npos) return "a value cannot hold a line break";
    return nullptr;
}

}  // namespace

std::string settingsTextWithValue(std::string_view text, std::string_view key, std::string_view value) {
    const std::string line = std::string(key) + " = " + std::string(value);
    std::string written;
    bool replaced = false;
    std::string_view rest = text;
    while (!rest.empty()) {
        const auto end = rest.find('\n');
        const std::string_view old = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        if (keyOfLine(old) == key) {
            written += line;
            replaced = true;
        } else {
            written += old;
        }
        if (end != std::string_view::npos) written += '\n';
    }
    if (!replaced) {
        if (!written.empty() && written.back() != '\n') written += '\n';
        written += line + '\n';
    }
    return written;
}

namespace {

// The file a settings path stands for: a link (into a dotfiles folder, say) is followed to its
// target, so that the replacement is made there and the link stays. A link to nowhere names the
// file to be made.
std::string linkTarget(std::string path) {
    for (int hop = 0; hop < 40; ++hop) {
        std::error_code error;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(path, error))) return path;
        const std::filesystem::path target = std::filesystem::read_symlink(path, error);
        if (error) return path;
        path = target.is_absolute() ? target.string() : (std::filesystem::path(path).parent_path() / target).string();
    }
    return path;  // a loop of links: the rename then fails with its own reason
}

// The lock file of a settings file: hidden beside it, ".settings.ini.lock", so that it is never
// taken for one of the file's temporary copies.
std::string lockPathOf(const std::string& target) {
    const std::filesystem::path file(target);
    return (file.parent_path() / ("." + file.filename().string() + ".lock")).string();
}

// How long a store waits for another program's store to end; one takes milliseconds.
constexpr std::chrono::seconds kSettingsLockLimit{5};

}  // namespace

bool storeSettingInFile(const std::string& path, std::string_view key, std::string_view value, std::string* why) {
    key = trimBlanks(key);
    value = trimBlanks(value);
    const char* refusal = path.empty() ? "the settings have no file" : refusalOf(key, value);
    if (refusal) {
        if (why) *why = refusal;
        return false;
    }
    const std::string target = linkTarget(path);
    std::error_code error;
    if (const std::filesystem::path folder = std::filesystem::path(target).parent_path(); !folder.empty())
        std::filesystem::create_directories(folder, error);

    // Read, changed and replaced under the lock: a store of another program in between would
    // otherwise be lost.
    const std::optional<FileLock> lock = FileLock::acquire(lockPathOf(target), kSettingsLockLimit, why);
    if (!lock) return false;
    const RegularFileRead file = readRegularFile(target, kMaxSettingsFileBytes);
    if (!file.ok() && file.failure != RegularFileRead::Failure::Missing) {
        // Replacing what could not be read would lose every other value in it.
        if (why) *why = "cannot read the settings: " + file.why;
        return false;
    }
    return replaceFile(target, settingsTextWithValue(file.bytes, key, value), FileAccess::OwnerOnly, why);
}

bool Settings::store(std::string_view key, std::string_view value, std::string* why) {
    key = trimBlanks(key);
    value = trimBlanks(value);
    if (const char* refusal = refusalOf(key, value)) {
        if (why) *why = refusal;
        return false;
    }
    // Taken for this run even when the file cannot keep it.
    values_[std::string(key)] = std::string(value);
    // The map keeps the new value on failure, and ownerOnly_ then stays as it was.
    if (!storeSettingInFile(path_, key, value, why)) return false;
    // The file has just been replaced by one with owner-only rights, so secretValue may now give
    // out its values even if the old file was open to others.
    ownerOnly_ = true;
    return true;
}

std::string Settings::defaultPath() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is passed over in favour of HOME.
    if (config && *config == '/') return std::string(config) + "/zorvex/settings.ini";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::string(home) + "/.config/zorvex/settings.ini";
    return {};
}

Settings Settings::load() {
    std::string path = defaultPath();
    return path.empty() ? Settings{} : fromFile(path);
}

std::string Settings::environmentName(std::string_view key) {
    std::string name = "ZORVEX_";
    for (char c : key) {
        if (c == '-' || c == '.') c = '_';
        // toupper is undefined for negative char values, hence the cast. Keys "game-host" and
        // "game_host" share one variable, ZORVEX_GAME_HOST.
        name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return name;
}

std::optional<std::string> Settings::value(std::string_view key) const {
    if (const char* fromEnvironment = std::getenv(environmentName(key).c_str()); fromEnvironment && *fromEnvironment)
        return std::string(fromEnvironment);
    auto found = values_.find(key);
    if (found == values_.end() || found->second.empty()) return std::nullopt;
    return found->second;
}

std::optional<std::string> Settings::secretValue(std::string_view key, bool* heldBack) const {
    if (heldBack) *heldBack = false;
    if (const char* fromEnvironment = std::getenv(environmentName(key).c_str()); fromEnvironment && *fromEnvironment)
        return std::string(fromEnvironment);
    auto found = values_.find(key);
    if (found == values_.end() || found->second.empty()) return std::nullopt;
    // Reached only when the file has a value, so heldBack tells a withheld secret from one that
    // was never set.
    if (!ownerOnly_) {
        if (heldBack) *heldBack = true;
        return std::nullopt;
    }
    return found->second;
}

}  // namespace common
