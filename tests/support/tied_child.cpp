/*
 * Starts programs from one long-lived thread and returns their process ids. startTiedChild lays
 * out the argument and environment pointers, Forker passes them to its thread, and forkPrepared
 * forks there and sets up the child before exec. The caller blocks until the fork is done, so the
 * pointers can refer to its own strings. outputOf builds on this with a pipe and waits for the
 * program to end.
 */
#include "tests/support/tied_child.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <thread>

extern char** environ;

namespace testsupport {
namespace {

// What the child needs, made before the fork: the child only calls what is safe after a fork
// in a process with threads.
struct Prepared {
    const TiedChild* child = nullptr;
    std::vector<char*> argv;
    // Left empty, without even the closing null, when the child is to inherit the environment;
    // forkPrepared tests for that.
    std::vector<char*> envp;
};

// Only the parent returns from here; the child either becomes the new program or leaves through
// _exit.
pid_t forkPrepared(const Prepared& p) {
    const TiedChild& c = *p.child;
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid != 0) {
        if (pid > 0 && c.ownProcessGroup) ::setpgid(pid, pid);  // before the parent signals it
        return pid;
    }
    ::prctl(PR_SET_PDEATHSIG, c.deathSignal);
    if (::getppid() != parent) ::_exit(127);  // the test went before the request took hold
    // Done on both sides of the fork, so the group exists whichever process runs first.
    if (c.ownProcessGroup) ::setpgid(0, 0);
    if (!c.folder.empty() && ::chdir(c.folder.c_str()) != 0) ::_exit(127);
    const int devnull = c.quiet ? ::open("/dev/null", O_RDWR | O_CLOEXEC) : -1;
    // A given descriptor wins, then /dev/null if quiet, else -1 leaves the inherited one. Quiet
    // with output 5 gives /dev/null, 5, /dev/null.
    const int sources[3] = {c.input >= 0 ? c.input : c.quiet ? devnull : -1,
                            c.output >= 0 ? c.output : c.quiet ? devnull : -1,
                            c.errors >= 0 ? c.errors : c.quiet ? devnull : -1};
    for (int target = 0; target < 3; ++target) {
        if (sources[target] < 0) continue;
        // dup2 onto the same number does nothing and would leave close-on-exec set, so the flag is
        // cleared by hand.
        if (sources[target] == target) ::fcntl(target, F_SETFD, 0);
        else ::dup2(sources[target], target);
    }
    for (int fd : c.keep) ::fcntl(fd, F_SETFD, 0);
    if (p.envp.empty()) ::execvp(p.argv[0], p.argv.data());
    else ::execvpe(p.argv[0], p.argv.data(), p.envp.data());
    ::_exit(127);
}

// The one thread that forks every child; it lives until the test process ends.
class Forker {
public:
    static Forker& instance() {
        static Forker* forker = new Forker;  // never destroyed: it must outlive every test
        return *forker;
    }

    pid_t fork(const Prepared& prepared) {
        // There is a single request slot, so call_ keeps other callers out until this one has its
        // answer; mutex_ cannot do that, as the wait releases it.
        std::lock_guard one(call_);
        std::unique_lock lock(mutex_);
        request_ = &prepared;
        answered_ = false;
        wake_.notify_all();
        wake_.wait(lock, [&] { return answered_; });
        return answer_;
    }

private:
    Forker() { std::thread([this] { serve(); }).detach(); }

    void serve() {
        std::unique_lock lock(mutex_);
        for (;;) {
            // The condition also catches a request made before this thread first got here.
            wake_.wait(lock, [&] { return request_ != nullptr; });
            answer_ = forkPrepared(*request_);
            // Cleared before the next wait, or the same child would be forked again.
            request_ = nullptr;
            answered_ = true;
            wake_.notify_all();
        }
    }

    std::mutex call_;
    std::mutex mutex_;
    std::condition_variable wake_;
    const Prepared* request_ = nullptr;
    bool answered_ = false;
    pid_t answer_ = -1;
};

}  // namespace

pid_t startTiedChild(const TiedChild& child) {
    if (child.argv.empty()) return -1;
    Prepared prepared;
    prepared.child = &child;
    for (const std::string& a : child.argv) prepared.argv.push_back(const_cast<char*>(a.c_str()));
    prepared.argv.push_back(nullptr);
    if (!child.environment.empty()) {
        for (const std::string& e : child.environment) prepared.envp.push_back(const_cast<char*>(e.c_str()));
        prepared.envp.push_back(nullptr);
    }
    return Forker::instance().fork(prepared);
}

std::vector<std::string> environmentWith(const std::vector<std::pair<std::string, std::string>>& variables) {
    std::vector<std::string> result;
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        const std::string name = entry.substr(0, entry.find('='));
        bool replaced = false;
        for (const auto& [n, v] : variables) replaced = replaced || n == name;
        // Replaced entries are dropped here and their new values go at the end: A=1, B=2 with A
        // set to 3 gives B=2, A=3.
        if (!replaced) result.push_back(entry);
    }
    for (const auto& [name, value] : variables) result.push_back(name + "=" + value);
    return result;
}

std::string outputOf(const std::vector<std::string>& argv, int* status) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return {};
    TiedChild child;
    child.argv = argv;
    child.output = fds[1];
    const pid_t pid = startTiedChild(child);
    ::close(fds[1]);
    std::string output;
    char buffer[512];
    // The read ends once every write end is closed, which is why the parent gives up its own copy
    // first. Reading before waitpid keeps a child with much output from blocking on a full pipe.
    for (;;) {
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        output.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fds[0]);
    int wait = 0;
    if (pid > 0) ::waitpid(pid, &wait, 0);
    // A program ended by a signal, or never started, reports -1.
    if (status) *status = pid > 0 && WIFEXITED(wait) ? WEXITSTATUS(wait) : -1;
    return output;
}

}  // namespace testsupport
