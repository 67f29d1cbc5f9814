/*
 * Runs Chromium in a process group of its own with a throwaway profile folder, and ends both with
 * the object. pid_ also names the group, hence the negated kill calls; the processes go before the
 * folder they write to.
 */
#include "tests/support/browser_window.h"

#include "tests/support/tied_child.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <thread>
#include <vector>

namespace testsupport {

BrowserWindow::BrowserWindow(const std::string& address, int left, int top, int width, int height) {
    // mkdtemp writes the folder's real name over the XXXXXX, so this must be a writable array.
    char folder[] = "/tmp/browser_profile_XXXXXX";
    if (!mkdtemp(folder)) throw std::runtime_error("cannot make a browser profile folder");
    profile_ = folder;

    std::vector<std::string> arguments{
        "chromium",
        "--no-first-run",
        "--no-default-browser-check",
        "--disable-background-networking",
        "--disable-component-update",
        "--disable-sync",
        "--disable-extensions",
        "--disable-gpu",
        "--disable-dev-shm-usage",
        "--password-store=basic",
        "--force-device-scale-factor=1",
        "--noerrdialogs",
        "--user-data-dir=" + profile_,
        "--window-position=" + std::to_string(left) + "," + std::to_string(top),
        "--window-size=" + std::to_string(width) + "," + std::to_string(height),
        "--app=" + address,
    };
    // Its sandbox refuses to run as root.
    if (geteuid() == 0) arguments.insert(arguments.begin() + 1, "--no-sandbox");
    // One group, so that every process it starts ends with it; tied to the test's life.
    TiedChild child;
    child.argv = arguments;
    child.ownProcessGroup = true;
    child.quiet = true;
    pid_ = startTiedChild(child);
    // A constructor that throws gets no destructor call, so the folder has to go here.
    if (pid_ < 0) {
        std::filesystem::remove_all(profile_);
        throw std::runtime_error("cannot start chromium");
    }
}

BrowserWindow::~BrowserWindow() {
    if (pid_ > 0) {
        kill(-pid_, SIGTERM);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        int status = 0;
        // With WNOHANG, waitpid gives 0 while the browser still runs; it has 10 seconds to end by
        // itself.
        while (waitpid(pid_, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                kill(-pid_, SIGKILL);
                waitpid(pid_, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        // The group outlasts its reaped leader while a member is left, so its number still reaches
        // them.
        kill(-pid_, SIGKILL);  // helpers that outlived the browser
    }
    // The error_code form reports a failed removal without throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(profile_, ignored);
}

}  // namespace testsupport
