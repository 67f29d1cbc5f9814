/*
 * Owns one Linux pidfd per object and makes its calls by number. open() obtains the descriptor,
 * signal() and waitForEnd() act through it, and the destructor closes it.
 */
#include "posix/process_handle.h"

#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <utility>

namespace platform::posix {

std::optional<ProcessHandle> ProcessHandle::open(pid_t pid, int* error) {
#ifdef SYS_pidfd_open
    const long fd = ::syscall(SYS_pidfd_open, pid, 0);
    const int why = fd < 0 ? errno : 0;
#else
    // Built without the call's number, open() fails with ENOSYS, which endProcess answers by
    // falling back to the bare id.
    const long fd = -1;
    const int why = ENOSYS;
#endif
    if (error) *error = why;
    if (fd < 0) return std::nullopt;
    return ProcessHandle(static_cast<int>(fd));
}

// The source is left with -1, so its destructor closes nothing and the descriptor is closed once.
ProcessHandle::ProcessHandle(ProcessHandle&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

ProcessHandle& ProcessHandle::operator=(ProcessHandle&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

ProcessHandle::~ProcessHandle() {
    if (fd_ >= 0) ::close(fd_);
}

int ProcessHandle::signal(int number) const {
#ifdef SYS_pidfd_send_signal
    return ::syscall(SYS_pidfd_send_signal, fd_, number, nullptr, 0) == 0 ? 0 : errno;
#else
    (void)number;
    return ENOSYS;
#endif
}

bool ProcessHandle::waitForEnd(std::chrono::milliseconds time) const {
    // The descriptor reads as ready once the process has ended.
    const auto deadline = std::chrono::steady_clock::now() + time;
    for (;;) {
        // Rounded up: 0.4 ms left polls for 1 ms, where 0 would give up before the deadline.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd ended{fd_, POLLIN, 0};
        const int ready = ::poll(&ended, 1, static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0)));
        if (ready > 0) return true;
        if (ready == 0) return false;
        // After an interruption the remaining time is taken anew from the fixed deadline, so
        // signals do not prolong the wait.
        if (errno != EINTR) return false;
    }
}

}  // namespace platform::posix
