#pragma once
// An exclusive lock between programs (flock on a lock file), held for one read-modify-write of a
// file that several programs change, so that no program's change is lost to another's. The lock
// file is a file of its own beside the guarded one: the guarded file is replaced by rename, so a
// lock on it would guard an old copy.
#include <chrono>
#include <optional>
#include <string>

namespace common {

class FileLock {
public:
    // Locks lockPath (made when missing, readable by its owner alone). A lock another program
    // holds is waited for up to limit: a program that hangs with it held stops nobody for good.
    // Nothing (with *why) when the lock file cannot be opened or the wait ran out.
    static std::optional<FileLock> acquire(const std::string& lockPath, std::chrono::milliseconds limit,
                                           std::string* why = nullptr);

    FileLock(FileLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    FileLock& operator=(FileLock&&) = delete;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    ~FileLock();  // lets it go

private:
    explicit FileLock(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace common
