#include "common/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

namespace common {

std::optional<FileLock> FileLock::acquire(const std::string& lockPath, std::chrono::milliseconds limit,
                                          std::string* why) {
    // Not through a link, and never a FIFO's wait: the lock file is ours alone.
    const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (why) *why = "cannot open the lock file " + lockPath + ": " + std::strerror(errno);
        return std::nullopt;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        if (why) *why = "the lock file " + lockPath + " is not a regular file";
        return std::nullopt;
    }
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if (error == EINTR) continue;
        if (error != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline) {
            ::close(fd);
            if (why)
                *why = error == EWOULDBLOCK ? "another program holds " + lockPath + " too long"
                                            : "cannot lock " + lockPath + ": " + std::strerror(error);
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return FileLock(fd);
}

FileLock::~FileLock() {
    if (fd_ >= 0) ::close(fd_);  // closing the last descriptor lets the lock go
}

}  // namespace common
