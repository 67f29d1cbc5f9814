#include "tests/support/zorvex_process.h"

#include "tests/support/tied_child.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>

#include <stdexcept>
#include <string>
#include <thread>

#include "platform/windows.h"

namespace testsupport {
namespace {

// The top-level window of that class that the process owns.
platform::WindowHandle windowOf(pid_t pid) {
    for (platform::WindowHandle w = platform::findChildWindow(0, 0); w; w = platform::findChildWindow(0, w))
        if (platform::windowClassName(w) == "TForm1" && platform::windowProcessId(w) == static_cast<std::uint32_t>(pid))
            return w;
    return 0;
}

}  // namespace

ZorvexProcess::ZorvexProcess(const std::filesystem::path& folder, const std::filesystem::path& errorOutput) {
    const std::string program = std::string(ZORVEX_BIN_DIR) + "/zorvex";
    TiedChild child;
    child.argv = {program};
    // The test's folder is its work folder, where it hands "timu.bmp" over.
    child.environment = environmentWith({{"ZORVEX_WORK_FOLDER", folder.string()}});
    child.folder = folder.string();
    // Its log lines on stderr, kept for the test to read.
    int errors = -1;
    if (!errorOutput.empty()) errors = ::open(errorOutput.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    child.errors = errors;
    // A group of its own, whose parent (the test) is in the same session, as a program started
    // from a player's shell: a stop signal then stops it. In a group without such a parent (a
    // test run in a session of its own, as CI runs them) the system drops stop signals.
    child.ownProcessGroup = true;
    child.deathSignal = SIGKILL;  // a stopped one would not act on anything else
    pid_ = startTiedChild(child);
    if (errors >= 0) ::close(errors);
    if (pid_ < 0) throw std::runtime_error("cannot start " + program);
    for (int i = 0; i < 200 && !window_ && running(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        window_ = windowOf(pid_);
    }
    if (!window_) throw std::runtime_error("zorvex did not come up");
    // Mapped, placed and painted.
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
}

ZorvexProcess::~ZorvexProcess() {
    if (running()) {
        ::kill(pid_, SIGTERM);
        waitForExit(std::chrono::seconds(10));
    }
    if (running()) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
}

bool ZorvexProcess::running() {
    if (pid_ <= 0 || reaped_) return false;
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) reaped_ = true;
    return !reaped_;
}

void ZorvexProcess::signal(int signalNumber) {
    if (running()) ::kill(pid_, signalNumber);
}

bool ZorvexProcess::waitForExit(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (running()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

}  // namespace testsupport
