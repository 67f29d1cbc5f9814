#pragma once
// A process held by a descriptor of its own (Linux's pidfd) rather than by its id: a signal sent
// through it reaches that process or none, never a program that was given the id after it ended.
// The C library may have no wrappers for the calls, so they are made by number.
#include <sys/types.h>

#include <chrono>
#include <optional>

namespace platform::posix {

class ProcessHandle {
public:
    // The handle of the process, running or ended and not yet collected; nothing when there is
    // no such process, and *error (when given) says why: ESRCH for none, ENOSYS where the system
    // has no process descriptors.
    static std::optional<ProcessHandle> open(pid_t pid, int* error = nullptr);

    ProcessHandle(ProcessHandle&& other) noexcept;
    ProcessHandle& operator=(ProcessHandle&& other) noexcept;
    ProcessHandle(const ProcessHandle&) = delete;
    ProcessHandle& operator=(const ProcessHandle&) = delete;
    ~ProcessHandle();

    // 0 when the signal was sent, else the error: ESRCH once the process has ended and been
    // collected, EPERM for another user's process.
    int signal(int number) const;

    // Whether the process has ended (or is waiting only to be collected) within the time.
    bool waitForEnd(std::chrono::milliseconds time) const;

private:
    explicit ProcessHandle(int fd) : fd_(fd) {}
    int fd_ = -1;
};

}  // namespace platform::posix
