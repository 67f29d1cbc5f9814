#include "posix/posix_processes.h"

#include "posix/process_handle.h"

#include "platform/processes.h"

#include "common/work_folder.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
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

// How often runProgram looks whether the program ended or the stop flag went up.
constexpr auto kRunPoll = std::chrono::milliseconds(20);

// Whether the process has ended, without collecting it: while it waits for us as a zombie its
// id, and so its group's id, is nobody else's.
bool hasEnded(pid_t pid) {
    siginfo_t info{};
    while (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0)
        if (errno != EINTR) return true;  // not ours to wait for any more
    return info.si_pid == pid;
}

int collect(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

// A descriptor of the child, moved clear of 0, 1 and 2 where it sits on one (a caller that runs
// with one of them closed), so that setting up the program's input and output cannot replace it.
// -1 when it cannot be moved. Async-signal-safe.
int clearOfStandard(int fd) { return fd > 2 ? fd : ::fcntl(fd, F_DUPFD_CLOEXEC, 3); }

// The child's end when the program cannot be executed: why, to the parent, and status 127.
[[noreturn]] void failStart(int failureFd) {
    const int error = errno;
    [[maybe_unused]] const ssize_t written = ::write(failureFd, &error, sizeof error);
    ::_exit(127);
}

// The child between fork and exec. The caller has other threads, whose locks may have been held
// at the fork, so only async-signal-safe calls here, on what was made before the fork.
[[noreturn]] void execTied(pid_t parent, const char* path, char* const argv[], int outputFd, int failureFd) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The caller went before the tie took hold: the child now belongs to whoever adopted it.
    if (::getppid() != parent) ::_exit(127);
    // A process group of its own, so that it is ended with all it starts.
    ::setpgid(0, 0);
    // Every signal at its default: the console may ignore some, and an ignored signal stays so
    // across exec. SIGKILL, SIGSTOP and the C library's own refuse, which is harmless.
    struct sigaction defaults {};
    defaults.sa_handler = SIG_DFL;
    for (int s = 1; s < NSIG; ++s) ::sigaction(s, &defaults, nullptr);
    failureFd = clearOfStandard(failureFd);
    outputFd = clearOfStandard(outputFd);
    if (failureFd < 0) ::_exit(127);
    if (outputFd < 0) failStart(failureFd);
    // Nothing on its input; output and error output into the pipe.
    const int input = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (input < 0) failStart(failureFd);
    if (input == 0 ? ::fcntl(0, F_SETFD, 0) != 0 : ::dup2(input, 0) != 0) failStart(failureFd);
    if (::dup2(outputFd, 1) != 1 || ::dup2(outputFd, 2) != 2) failStart(failureFd);
    // No blocked signals (the calling thread may block some, and every one is blocked across
    // the fork).
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::execve(path, argv, environ);
    failStart(failureFd);
}

// Starts the program of runProgram: its process id, or -1 when it could not be started (no
// process could be made, or the program could not be executed).
//
// By fork and exec rather than posix_spawn, to tie the program to its caller: the kernel ends it
// (SIGKILL) as soon as the thread that forked it goes, so a console that is killed or crashes
// while the browser draws the character sheets leaves no browser running. The tie is to the
// forking THREAD, not to the process; runProgram waits in that same thread until the program
// has ended, so the tie never fires while the caller still runs. What the program started
// itself is not tied: Chromium's helpers end by themselves within a moment of their browser.
pid_t startTied(const char* path, char* const argv[], int outputFd) {
    // The child tells why exec failed through this pipe; exec closes it, so an end of file
    // without a word means the program runs.
    int failure[2];
    if (::pipe2(failure, O_CLOEXEC) != 0) return -1;
    // No handler of the caller's may run in the child before exec: every signal is blocked across
    // the fork, and the child unblocks them once each is back at its default.
    sigset_t all, callers;
    sigfillset(&all);
    ::pthread_sigmask(SIG_SETMASK, &all, &callers);
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) execTied(parent, path, argv, outputFd, failure[1]);
    ::pthread_sigmask(SIG_SETMASK, &callers, nullptr);
    ::close(failure[1]);
    if (pid < 0) {
        ::close(failure[0]);
        return -1;
    }
    int error = 0;
    ssize_t got = 0;
    while ((got = ::read(failure[0], &error, sizeof error)) < 0 && errno == EINTR) {
    }
    ::close(failure[0]);
    if (got != 0) {
        // Gone already when exec failed; after a failed read nobody knows, so it is ended.
        ::kill(pid, SIGKILL);
        collect(pid);
        return -1;
    }
    return pid;
}

// What the program wrote, its last kRunOutputKept bytes. Reads without blocking; closes the
// pipe at its end (every writer gone).
class OutputTail {
public:
    explicit OutputTail(int fd) : fd_(fd) {}
    ~OutputTail() { close(); }
    OutputTail(const OutputTail&) = delete;
    OutputTail& operator=(const OutputTail&) = delete;

    int fd() const { return fd_; }
    void readAvailable() {
        char buffer[4096];
        while (fd_ >= 0) {
            const ssize_t got = ::read(fd_, buffer, sizeof buffer);
            if (got > 0) {
                text_.append(buffer, static_cast<std::size_t>(got));
                if (text_.size() > 2 * kRunOutputKept) text_.erase(0, text_.size() - kRunOutputKept);
            } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
                close();
            } else if (errno == EAGAIN) {
                return;
            }
        }
    }
    std::string take() {
        if (text_.size() > kRunOutputKept) text_.erase(0, text_.size() - kRunOutputKept);
        return std::move(text_);
    }

private:
    void close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    int fd_;
    std::string text_;
};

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

bool endProcessById(pid_t pid) {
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

bool endProcess(std::uint32_t processId) {
    // 0 and ids above INT_MAX (-1 among them) name process groups or every process.
    if (processId == 0 || processId > static_cast<std::uint32_t>(INT_MAX)) return false;
    const auto pid = static_cast<pid_t>(processId);
    // Held by a descriptor from before the first signal: once the process has gone, its id may
    // be given to another program within the grace, and the SIGKILL must not reach that one.
    int error = 0;
    const std::optional<ProcessHandle> process = ProcessHandle::open(pid, &error);
    // No descriptors on this system: ENOSYS, or EPERM from a container's filter of unknown
    // calls (pidfd_open itself never refuses for want of permission).
    if (!process) return (error == ENOSYS || error == EPERM) && endProcessById(pid);
    if (process->signal(SIGTERM) != 0) return false;
    // A stopped program would see its SIGTERM only once continued.
    process->signal(SIGCONT);
    if (process->waitForEnd(kEndGrace)) return true;
    const int killed = process->signal(SIGKILL);
    return killed == 0 || killed == ESRCH;
}

ProgramRun runProgram(std::string_view program, const std::vector<std::string>& arguments,
                      std::chrono::milliseconds timeLimit, const std::atomic<bool>* stop) {
    ProgramRun run;
    // An absolute path, or a bare file name searched; a relative path would depend on wherever
    // the program happens to work.
    std::string path;
    if (!program.empty() && program.front() == '/')
        path = isExecutableFile(std::string(program)) ? std::string(program) : std::string();
    else
        path = findProgram(program);
    if (path.empty()) return run;

    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) return run;
    OutputTail output(pipeFds[0]);
    ::fcntl(pipeFds[0], F_SETFL, ::fcntl(pipeFds[0], F_GETFL) | O_NONBLOCK);

    std::vector<std::string> args{std::string(program)};
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    const pid_t pid = startTied(path.c_str(), argv.data(), pipeFds[1]);
    ::close(pipeFds[1]);
    if (pid < 0) return run;

    const auto deadline = std::chrono::steady_clock::now() + timeLimit;
    std::optional<ProgramRun::Ending> cut;
    while (!hasEnded(pid)) {
        if (stop && stop->load()) {
            cut = ProgramRun::Ending::Stopped;
            break;
        }
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) {
            cut = ProgramRun::Ending::TimedOut;
            break;
        }
        const auto wait = std::min<std::chrono::steady_clock::duration>(kRunPoll, deadline - now);
        const int waitMs = static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(wait).count());
        if (output.fd() >= 0) {
            pollfd readable{output.fd(), POLLIN, 0};
            if (::poll(&readable, 1, waitMs) > 0) output.readAvailable();
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(waitMs));
        }
    }
    // The program is a zombie or still runs, so its group's id is still its own: end the group
    // (helpers it left behind, or everything at a cut), then collect it.
    ::kill(-pid, SIGKILL);
    const int status = collect(pid);
    output.readAvailable();
    run.output = output.take();
    if (cut) {
        run.ending = *cut;
    } else if (WIFEXITED(status)) {
        run.ending = ProgramRun::Ending::Exited;
        run.status = WEXITSTATUS(status);
    } else {
        run.ending = ProgramRun::Ending::Signalled;
        run.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    }
    return run;
}

std::string processExecutable(std::uint32_t processId) {
    if (processId == 0 || processId > static_cast<std::uint32_t>(INT_MAX)) return {};
    std::error_code error;
    auto exe = std::filesystem::read_symlink("/proc/" + std::to_string(processId) + "/exe", error);
    return error ? std::string() : exe.string();
}

std::optional<std::uint32_t> processUserId(std::uint32_t processId) {
    if (processId == 0 || processId > static_cast<std::uint32_t>(INT_MAX)) return std::nullopt;
    // The process's folder belongs to the user it runs as.
    struct stat info {};
    if (::stat(("/proc/" + std::to_string(processId)).c_str(), &info) != 0) return std::nullopt;
    return static_cast<std::uint32_t>(info.st_uid);
}

}  // namespace platform::posix
