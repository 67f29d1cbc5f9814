#include "tests/support/xvfb_display.h"

#include "tests/support/tied_child.h"

#include <X11/Xlib.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace testsupport {
namespace {
// Starts argv[0] from PATH with no shell, tied to the test's life. keepFd stays open in the
// child; output is silenced when quiet.
pid_t spawn(const std::vector<std::string>& argv, bool quiet, int keepFd = -1) {
    TiedChild child;
    child.argv = argv;
    child.quiet = quiet;
    if (keepFd >= 0) child.keep.push_back(keepFd);
    return startTiedChild(child);
}
}  // namespace

XvfbDisplay::XvfbDisplay(int width, int height, std::vector<std::string> extraArguments) {
    // Xvfb picks a free display number itself and writes it to the pipe once it accepts
    // clients, so test programs running side by side never meet on one display. No reset when
    // the last client leaves: a test that closes and reopens its connection must find the
    // server still accepting.
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("cannot start Xvfb: no pipe");
    std::vector<std::string> argv{"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                                  std::to_string(width) + "x" + std::to_string(height) + "x24",
                                  "-nolisten", "tcp", "-ac", "-noreset"};
    argv.insert(argv.end(), extraArguments.begin(), extraArguments.end());
    pid_t pid = spawn(argv, true, fds[1]);
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        throw std::runtime_error("cannot start Xvfb");
    }

    std::string number;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (number.empty() || number.back() != '\n') {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd p{fds[0], POLLIN, 0};
        if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
        char buf[16];
        ssize_t n = read(fds[0], buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        number.append(buf, static_cast<std::size_t>(n));
    }
    close(fds[0]);

    if (number.empty() || number.back() != '\n') {
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        if (WIFEXITED(status) && WEXITSTATUS(status) == 127)
            throw std::runtime_error("Xvfb is not installed");
        throw std::runtime_error("Xvfb did not come up");
    }
    number.pop_back();
    pid_ = pid;
    name_ = ":" + number;
    setenv("DISPLAY", name_.c_str(), 1);
}

XvfbDisplay::~XvfbDisplay() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
}

pid_t spawnProgram(const std::vector<std::string>& argv, bool quiet) { return spawn(argv, quiet); }

int runProgram(const std::string& program, const std::initializer_list<std::string>& args) {
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), args.begin(), args.end());
    pid_t pid = spawn(argv, false);
    if (pid < 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace testsupport
