/*
 * Finds browser programs on disk, checks who could alter each one, and picks the one that a given
 * window runs. Each candidate in a folder list, such as browserSearchFolders gives, goes through
 * trustedProgram and ends among the programs or, with its reason, among the refused. chooseBrowser
 * then matches the programs with what browserOfWindow learnt from the platform. Nothing is kept
 * between calls; the order of the folders carries through to the final choice.
 */
#include "console/question_reading/dictionary_browser.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <system_error>

#include "platform/processes.h"
#include "platform/window_placement.h"
#include "platform/windows.h"

namespace console::question_reading {
namespace {

namespace fs = std::filesystem;

bool ownedByRootOrUs(const struct stat& info) { return info.st_uid == 0 || info.st_uid == ::geteuid(); }

// Write permission for the group counts whichever group it is: mode 0755 passes, 0775 does not.
bool othersMayWrite(const struct stat& info) { return (info.st_mode & (S_IWGRP | S_IWOTH)) != 0; }

// "" when the file or folder is owned by root or us and nobody else may write it.
std::string whyNotOurs(const struct stat& info, const fs::path& path, std::string_view what) {
    if (!ownedByRootOrUs(info)) return std::string(what) + path.string() + " belongs to another user";
    if (othersMayWrite(info)) return std::string(what) + path.string() + " may be changed by other users";
    return {};
}

}  // namespace

std::optional<fs::path> trustedProgram(const fs::path& program, std::string* why) {
    const auto refuse = [why](std::string reason) -> std::optional<fs::path> {
        if (why) *why = std::move(reason);
        return std::nullopt;
    };
    std::error_code error;
    // Links are resolved first, so that the checks below look at the real file and its real
    // folders; the resolved path is also what is returned.
    const fs::path file = fs::canonical(program, error);
    if (error) return refuse("it cannot be found: " + error.message());
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) return refuse("it cannot be read");
    if (!S_ISREG(info.st_mode)) return refuse(file.string() + " is not a program file");
    // For a privileged user access may say yes to a file without any execute bit, so the mode must
    // show at least one as well.
    if (::access(file.c_str(), X_OK) != 0 || (info.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) == 0)
        return refuse(file.string() + " cannot be run");
    if (std::string reason = whyNotOurs(info, file, "the file "); !reason.empty()) return refuse(std::move(reason));
    // Whoever may write a folder on the way may put another program in its place.
    for (fs::path folder = file.parent_path();; folder = folder.parent_path()) {
        struct stat folderInfo {};
        if (::stat(folder.c_str(), &folderInfo) != 0) return refuse("its folder " + folder.string() + " cannot be read");
        if (std::string reason = whyNotOurs(folderInfo, folder, "its folder "); !reason.empty())
            return refuse(std::move(reason));
        // The root folder is checked before the walk ends: for /opt/b/x the folders are /opt/b,
        // /opt and /. Root is its own parent, so without this the loop would not end.
        if (folder == folder.root_path() || folder.parent_path() == folder) break;
    }
    return file;
}

InstalledBrowsers findInstalledBrowsers(const std::vector<fs::path>& folders) {
    InstalledBrowsers found;
    for (const fs::path& folder : folders) {
        for (std::string_view name : kBrowserNames) {
            const fs::path candidate = folder / name;
            struct stat info {};
            // lstat looks at the link itself, so a link that leads nowhere is listed as refused
            // with a reason instead of passing for not installed.
            if (::lstat(candidate.c_str(), &info) != 0) continue;  // not installed there
            std::string why;
            const std::optional<fs::path> program = trustedProgram(candidate, &why);
            if (!program) {
                found.refused.push_back(candidate.string() + ": " + why);
                continue;
            }
            // Several names may lead to one file; as the paths are resolved, it is listed once, at
            // the place where it was first found.
            if (std::find(found.programs.begin(), found.programs.end(), program->string()) == found.programs.end())
                found.programs.push_back(program->string());
        }
    }
    return found;
}

std::vector<fs::path> browserSearchFolders() {
    std::vector<fs::path> folders(std::begin(kBrowserFolders), std::end(kBrowserFolders));
    // PATH entries come after the fixed folders and so rank below them. "/a::b:/c" adds /a and /c;
    // the empty and the relative entry are dropped.
    if (const char* path = std::getenv("PATH")) {
        std::string_view rest(path);
        while (!rest.empty()) {
            const std::size_t colon = rest.find(':');
            const std::string_view entry = rest.substr(0, colon);
            // A relative entry names a folder below wherever the console happens to work.
            if (!entry.empty() && entry.front() == '/') folders.emplace_back(entry);
            if (colon == std::string_view::npos) break;
            rest.remove_prefix(colon + 1);
        }
    }
    return folders;
}

WindowsBrowser browserOfWindow(platform::WindowHandle window) {
    // A cycle or a very deep tree ends the walk all the same.
    for (int depth = 0; window != 0 && depth < 64; ++depth) {
        // The nearest window upwards that names a process decides alone: if that process is
        // another user's, or its program cannot be read, the browser stays unknown and no further
        // parent is asked.
        if (const std::uint32_t process = platform::windowProcessId(window)) {
            if (platform::processUserId(process) != static_cast<std::uint32_t>(::geteuid())) return {};
            std::string program = platform::processExecutable(process);
            if (program.empty()) return {};
            return {true, std::move(program)};
        }
        window = platform::parentWindow(window);
    }
    return {};
}

std::string chooseBrowser(const std::vector<std::string>& installed, const WindowsBrowser& windows) {
    if (installed.empty()) return {};
    if (windows.known) {
        for (const std::string& program : installed) {
            std::error_code error;
            // equivalent also matches two different paths to one file, and gives false when either
            // cannot be looked up. The listed path is returned, not the window's.
            if (program == windows.program || fs::equivalent(program, windows.program, error)) return program;
        }
    }
    // Also reached when the window's program is known but not in the list, so the answer is one of
    // the installed programs either way.
    return installed.front();
}

}  // namespace console::question_reading
