#pragma once
// Files a player or another program can put where a program reads: a FIFO (its open waits for a
// writer), a link to /dev/zero (never ends), a folder, a huge sparse file (costs no disk). And two
// ways to see that a reader neither waits nor reads without end: a watch that lets a FIFO's
// waiting reader go (and says that it had to), and a run in a child process with a time and a
// memory limit.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace strange_files {

inline bool makeFifo(const std::filesystem::path& path) { return ::mkfifo(path.c_str(), 0600) == 0; }

// A file of that size whose blocks are never written.
inline bool makeSparse(const std::filesystem::path& path, std::uint64_t size) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const bool made = ::ftruncate(fd, static_cast<off_t>(size)) == 0;
    ::close(fd);
    return made;
}

// While it lives, a reader that waits in the open of the FIFO at path is let go after limit (a
// writer opens and closes the FIFO); waited() tells whether one had to be.
class FifoWatch {
public:
    explicit FifoWatch(std::filesystem::path fifo, std::chrono::seconds limit = std::chrono::seconds(10))
        : fifo_(std::move(fifo)), thread_([this, limit] { watch(limit); }) {}
    ~FifoWatch() {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    bool waited() {
        std::lock_guard lock(mutex_);
        return waited_;
    }

private:
    void watch(std::chrono::seconds limit) {
        std::unique_lock lock(mutex_);
        if (wake_.wait_for(lock, limit, [this] { return done_; })) return;
        waited_ = true;
        // Keeps letting readers go, since one may open the FIFO again.
        while (!done_) {
            const int fd = ::open(fifo_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) ::close(fd);
            wake_.wait_for(lock, std::chrono::milliseconds(50), [this] { return done_; });
        }
    }

    std::filesystem::path fifo_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool done_ = false;
    bool waited_ = false;
    std::thread thread_;
};

// How a check run in a child process ended.
struct ChildRun {
    bool finished = false;  // within its time, without a signal or a throw
    bool passed = false;    // the check said yes
    long largestKiB = 0;    // the child's largest resident size
};

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool kAddressSpaceLimited = false;  // the sanitizers reserve terabytes
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
inline constexpr bool kAddressSpaceLimited = false;
#else
inline constexpr bool kAddressSpaceLimited = true;
#endif
#else
inline constexpr bool kAddressSpaceLimited = true;
#endif

// Runs check in a child process killed after limit, with at most 2 GiB of address space where
// that can be limited: a reader that reads without end ends there rather than in this machine's
// memory.
inline ChildRun runInChild(const std::function<bool()>& check, std::chrono::seconds limit = std::chrono::seconds(20)) {
    const pid_t child = ::fork();
    if (child == 0) {
        ::alarm(static_cast<unsigned>(limit.count()));
        if (kAddressSpaceLimited) {
            const rlimit space{2ul << 30, 2ul << 30};
            ::setrlimit(RLIMIT_AS, &space);
        }
        bool passed = false;
        try {
            passed = check();
        } catch (...) {
            ::_exit(3);
        }
        ::_exit(passed ? 0 : 1);
    }
    ChildRun run;
    if (child < 0) return run;
    int status = 0;
    rusage usage {};
    while (::wait4(child, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    run.finished = WIFEXITED(status) && WEXITSTATUS(status) <= 1;
    run.passed = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.largestKiB = usage.ru_maxrss;
    return run;
}

}  // namespace strange_files
