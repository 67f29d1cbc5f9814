#include "posix/posix_processes.h"

#include "platform/processes.h"

#include "common/work_folder.h"

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace platform::posix {
namespace {

bool isExecutableFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// Starts path with the given arguments and reaps it when it ends, so no zombie stays behind.
// ended (when given) hears once whether it went well: false when it could not start or ended
// with a failure within the verdict time, true when it ended well or still runs then.
bool spawnDetached(const std::string& path, const std::vector<std::string>& args, bool searchPath,
                   std::function<void(bool)> ended = {}) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    int result = searchPath ? ::posix_spawnp(&pid, path.c_str(), nullptr, nullptr, argv.data(), environ)
                            : ::posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv.data(), environ);
    if (result != 0) {
        if (ended) ended(false);
        return false;
    }
    std::thread([pid, ended = std::move(ended)] {
        int status = 0;
        if (ended) {
            const auto verdict = std::chrono::steady_clock::now() + kHandlerVerdictTime;
            pid_t done = 0;
            while ((done = ::waitpid(pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < verdict)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            if (done == pid) {
                ended(WIFEXITED(status) && WEXITSTATUS(status) == 0);
                return;
            }
            ended(true);  // still running: it has the target open
        }
        ::waitpid(pid, &status, 0);
    }).detach();
    return true;
}

// Gone, or ended and waiting only for its parent to collect it.
bool processEnded(pid_t pid) {
    if (::kill(pid, 0) != 0) return errno == ESRCH;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return true;
    // "pid (name) S ...": the name may hold spaces and parentheses; the state follows the last ')'.
    const auto close = line.rfind(')');
    if (close == std::string::npos || close + 2 >= line.size()) return false;
    const char state = line[close + 2];
    return state == 'Z' || state == 'X';
}

// Time for a program to do what it does on SIGTERM (the drawing tool lets go of the mouse
// button) before it is ended without a say.
constexpr auto kEndGrace = std::chrono::milliseconds(1500);
constexpr auto kEndPoll = std::chrono::milliseconds(20);

}  // namespace

std::string findProgram(std::string_view fileName) {
    // A bare file name only: a folder in it would choose another program than the search.
    if (fileName.empty() || fileName.find('/') != std::string_view::npos || fileName == "." || fileName == "..")
        return {};
    std::vector<std::string> folders;
    if (const auto own = common::runningProgramFolderIfKnown(); own && !own->empty()) folders.push_back(own->string());
    if (const char* path = std::getenv("PATH")) {
        std::string_view rest(path);
        while (true) {
            auto colon = rest.find(':');
            std::string_view entry = rest.substr(0, colon);
            // Only absolute folders: an empty or relative entry means a folder below wherever the
            // program happens to work, where anyone may have put a file of that name.
            if (!entry.empty() && entry.front() == '/') folders.emplace_back(entry);
            if (colon == std::string_view::npos) break;
            rest.remove_prefix(colon + 1);
        }
    }
    for (const std::string& folder : folders) {
        std::string candidate = folder + "/" + std::string(fileName);
        if (isExecutableFile(candidate)) return candidate;
    }
    return {};
}

bool startProgram(std::string_view fileName) {
    std::string path = findProgram(fileName);
    if (path.empty()) return false;
    return spawnDetached(path, {std::string(fileName)}, false);
}

bool openWithDesktopHandler(std::string_view target, std::function<void(bool)> answered) {
    if (target.empty()) {
        if (answered) answered(false);
        return false;
    }
    std::string argument(target);
    // A target that starts with '-' would read as an option of the handler.
    if (argument.front() == '-') argument = "./" + argument;
    return spawnDetached("xdg-open", {"xdg-open", argument}, true, std::move(answered));
}

bool endProcess(std::uint32_t processId) {
    // 0 and ids above INT_MAX (-1 among them) name process groups or every process.
    if (processId == 0 || processId > static_cast<std::uint32_t>(INT_MAX)) return false;
    const auto pid = static_cast<pid_t>(processId);
    if (::kill(pid, SIGTERM) != 0) return false;
    // A stopped program would see its SIGTERM only once continued.
    ::kill(pid, SIGCONT);
    const auto deadline = std::chrono::steady_clock::now() + kEndGrace;
    while (std::chrono::steady_clock::now() < deadline) {
        if (processEnded(pid)) return true;
        std::this_thread::sleep_for(kEndPoll);
    }
    if (processEnded(pid)) return true;
    return ::kill(pid, SIGKILL) == 0 || errno == ESRCH;
}

std::string processExecutable(std::uint32_t processId) {
    if (processId == 0 || processId > static_cast<std::uint32_t>(INT_MAX)) return {};
    std::error_code error;
    auto exe = std::filesystem::read_symlink("/proc/" + std::to_string(processId) + "/exe", error);
    return error ? std::string() : exe.string();
}

}  // namespace platform::posix
