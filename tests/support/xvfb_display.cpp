#include "tests/support/xvfb_display.h"

#include <X11/Xlib.h>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace testsupport {
namespace {
pid_t spawn(const std::vector<std::string>& argv, bool quiet) {
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        if (quiet) {
            int devnull = ::open("/dev/null", O_WRONLY);
            if (devnull >= 0) {
                dup2(devnull, 1);
                dup2(devnull, 2);
            }
        }
        execvp(args[0], args.data());
        _exit(127);
    }
    return pid;
}
}  // namespace

XvfbDisplay::XvfbDisplay(int width, int height) {
    // Display numbers from the process id keep parallel test programs apart; a taken number
    // makes Xvfb exit at once, and the next one is tried.
    int base = 100 + (getpid() % 400);
    for (int attempt = 0; attempt < 20; ++attempt) {
        int number = base + attempt * 7;
        std::string name = ":" + std::to_string(number);
        pid_t pid = spawn({"Xvfb", name, "-screen", "0",
                           std::to_string(width) + "x" + std::to_string(height) + "x24",
                           "-nolisten", "tcp", "-ac"},
                          true);
        if (pid < 0) throw std::runtime_error("cannot start Xvfb");
        for (int i = 0; i < 100; ++i) {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                if (WIFEXITED(status) && WEXITSTATUS(status) == 127)
                    throw std::runtime_error("Xvfb is not installed");
                pid = -1;
                break;
            }
            if (Display* d = XOpenDisplay(name.c_str())) {
                XCloseDisplay(d);
                pid_ = pid;
                name_ = name;
                setenv("DISPLAY", name.c_str(), 1);
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
    throw std::runtime_error("Xvfb did not come up");
}

XvfbDisplay::~XvfbDisplay() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
}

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
