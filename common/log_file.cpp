#include "common/log_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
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
    if (home && *home) return std::filesystem::path(home) / ".local/state/zorvex" / file;
    return std::nullopt;
}

namespace {

std::string describe(const std::string& what, int error) { return what + ": " + std::strerror(error); }

// Copies the pipe into the log until the cap, then only drains it, so that a writer never blocks
// on a full pipe. Ends when every write end is closed.
void copyIntoLog(int pipeEnd, int logDescriptor, std::uint64_t cap) {
    std::uint64_t written = 0;
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(pipeEnd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        std::size_t keep = static_cast<std::size_t>(std::min<std::uint64_t>(static_cast<std::uint64_t>(n), cap - written));
        for (std::size_t done = 0; done < keep;) {
            const ssize_t w = ::write(logDescriptor, buffer + done, keep - done);
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) {
                keep = done;
                written = cap;  // the disk refuses: the rest is dropped too
                break;
            }
            done += static_cast<std::size_t>(w);
        }
        written = std::min(cap, written + keep);
    }
    ::close(pipeEnd);
    ::close(logDescriptor);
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
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        if (why) *why = describe("a pipe for " + path.string(), errno);
        ::close(logDescriptor);
        return -1;
    }
    try {
        std::thread(copyIntoLog, ends[0], logDescriptor, cap).detach();
    } catch (const std::system_error& error) {
        if (why) *why = path.string() + ": " + error.what();
        for (int fd : {ends[0], ends[1], logDescriptor}) ::close(fd);
        return -1;
    }
    return ends[1];
}

}  // namespace common
