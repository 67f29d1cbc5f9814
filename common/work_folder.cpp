/*
 * Chooses the folder to work in, moves the process there and finds the folder of its executable.
 * Entering a folder affects the whole process and sets or clears one failure text, kept under a
 * mutex for later callers. Links are made in whatever folder is current, so linking belongs after
 * the move.
 */
#include "common/work_folder.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <system_error>

namespace common {

std::optional<std::filesystem::path> sharedWorkFolder(const Settings& settings,
                                                      const std::filesystem::path& programFolder) {
    if (auto named = settings.value(kWorkFolderKey)) return std::filesystem::path(*named);
    if (::access(programFolder.c_str(), W_OK) == 0) return programFolder;
    const char* data = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is passed over, as the XDG rules ask, and HOME is tried next.
    if (data && *data == '/') return std::filesystem::path(data) / "zorvex";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::filesystem::path(home) / ".local/share/zorvex";
    return std::nullopt;
}

namespace {

std::mutex problemLock;
std::string problem;

void setProblem(std::string text) {
    std::lock_guard lock(problemLock);
    problem = std::move(text);
}

}  // namespace

bool enterWorkFolder(const std::filesystem::path& folder, std::string& error) {
    std::error_code made;
    // The folder must exist before chdir; one that is already there is no error.
    std::filesystem::create_directories(folder, made);
    if (made) error = made.message();
    else if (::chdir(folder.c_str()) != 0) error = std::strerror(errno);
    else {
        setProblem({});
        return true;
    }
    setProblem("the work folder " + folder.string() + " cannot be used: " + error);
    return false;
}

std::string workFolderProblem() {
    std::lock_guard lock(problemLock);
    return problem;
}

void linkIntoWorkFolder(const std::filesystem::path& file) {
    std::error_code error;
    const std::filesystem::path link = file.filename();
    // symlink_status does not follow links, so even a link whose target is gone counts as existing
    // and is kept.
    if (std::filesystem::symlink_status(link, error).type() != std::filesystem::file_type::not_found) return;
    std::filesystem::create_symlink(file, link, error);
}

std::optional<std::filesystem::path> runningProgramFolderIfKnown() {
    std::error_code error;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return std::nullopt;
    return exe.parent_path();
}

std::filesystem::path runningProgramFolder() { return runningProgramFolderIfKnown().value_or("."); }

}  // namespace common
