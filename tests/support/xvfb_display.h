#pragma once
// A fresh Xvfb display for one test program: started on a free display number, DISPLAY set to
// it, stopped at the end. Use it from a GoogleTest environment or a suite's SetUpTestSuite.
#include <string>
#include <vector>
#include <sys/types.h>

#include "common/non_copyable.h"

namespace testsupport {

class XvfbDisplay : common::NonCopyable {
public:
    // Starts Xvfb on a display number of its own choosing and waits until it accepts clients.
    // Throws std::runtime_error when Xvfb is missing or does not come up.
    // extraArguments go to Xvfb as they are (e.g. "-extension", "XTEST" to switch one off).
    explicit XvfbDisplay(int width = 1920, int height = 1080, std::vector<std::string> extraArguments = {});
    ~XvfbDisplay();

    const std::string& name() const { return name_; }  // ":N"

private:
    pid_t pid_ = -1;
    std::string name_;
};

// Runs a program with arguments (no shell), waits for it, returns its exit status (-1 when it
// could not start). Output goes to the test's own output.
int runProgram(const std::string& program, const std::initializer_list<std::string>& args);

// Starts a program from PATH with arguments (no shell) and returns its process id without
// waiting (-1 when it could not fork). quiet silences its output.
pid_t spawnProgram(const std::vector<std::string>& argv, bool quiet);

}  // namespace testsupport
