#pragma once
// The built zorvex as a player runs it: started in a folder of the test's choosing, which is
// also its work folder ("timu.bmp"), its main window found by class and process, ended by a
// signal.
#include <sys/types.h>

#include <chrono>
#include <filesystem>

#include "platform/types.h"
#include "common/non_copyable.h"

namespace testsupport {

class ZorvexProcess : common::NonCopyable {
public:
    // Starts zorvex in folder and waits (up to 20 s) for its window of class TForm1; its
    // standard error (the log) goes to errorOutput when given. Throws std::runtime_error when it
    // does not come up.
    explicit ZorvexProcess(const std::filesystem::path& folder, const std::filesystem::path& errorOutput = {});
    // Ends it with SIGTERM if it still runs.
    ~ZorvexProcess();

    pid_t pid() const { return pid_; }
    platform::WindowHandle window() const { return window_; }

    bool running();
    // Sends the signal; does not wait.
    void signal(int signalNumber);
    // Waits until the program has ended; false when it still runs after timeout.
    bool waitForExit(std::chrono::milliseconds timeout);

private:
    pid_t pid_ = -1;
    bool reaped_ = false;
    platform::WindowHandle window_ = 0;
};

}  // namespace testsupport
