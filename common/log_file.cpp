#include "common/log_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <thread>

namespace common {

std::optional<std::filesystem::path> logFilePath(std::string_view program) {
    const std::string file = std::string(program) + ".log";
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state && *state == '/') return std::filesystem::path(state) / "zorvex" / file;
    const char* home = std::getenv("HOME");
    // An empty HOME counts as unset, as it would give a relative path.
    if (home && *home) return std::filesystem::path(home) / ".local/state/zorvex" / file;
    return std::nullopt;
}

namespace {

std::string describe(const std::string& what, int error) { return what + ": " + std::strerror(error); }

// How often the log's size is looked at: between two looks it may pass the cap by what is
// written meanwhile, never by more.
constexpr std::chrono::milliseconds kCapLook{250};

// Cuts the log back to its first cap bytes whenever it has grown past them. The writers (this
// process and the children it handed the descriptor to) append, so each write after a cut
// lands at the cut's end, and the next look cuts it again: the file stays at the cap.
[[noreturn]] void keepToCap(int logDescriptor, std::uint64_t cap) {
    for (;;) {
        std::this_thread::sleep_for(kCapLook);
        struct stat status {};
        if (::fstat(logDescriptor, &status) == 0 && static_cast<std::uint64_t>(status.st_size) > cap)
            (void)!::ftruncate(logDescriptor, static_cast<off_t>(cap));
    }
}

}  // namespace

int openCappedLog(const std::filesystem::path& path, std::uint64_t cap, std::string* why) {
    std::error_code ignored;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ignored);
    // Truncated only once it is known to be a regular file of its own: O_TRUNC at open would cut
    // a link's target. The developer's eyes only: the pages' addresses are in it.
    const int logDescriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (logDescriptor < 0) {
        if (why) *why = describe(path.string(), errno);
        return -1;
    }
    struct stat status {};
    if (::fstat(logDescriptor, &status) != 0 || !S_ISREG(status.st_mode) || ::ftruncate(logDescriptor, 0) != 0 ||
        ::fchmod(logDescriptor, 0600) != 0) {
        if (why) *why = path.string() + ": not a regular file of its own";
        ::close(logDescriptor);
        return -1;
    }
    // The descriptor itself is what the writers get (Chromium's helpers inherit it, and may
    // outlive us): the cap is kept from beside it rather than by standing between.
    const int watched = ::fcntl(logDescriptor, F_DUPFD_CLOEXEC, 3);
    if (watched < 0) {
        if (why) *why = describe(path.string(), errno);
        ::close(logDescriptor);
        return -1;
    }
    try {
        std::thread(keepToCap, watched, cap).detach();
    } catch (const std::system_error& error) {
        if (why) *why = path.string() + ": " + error.what();
        ::close(watched);
        ::close(logDescriptor);
        return -1;
    }
    return logDescriptor;
}

}  // namespace common
