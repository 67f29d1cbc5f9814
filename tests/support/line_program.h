#pragma once
// A test program driven over pipes: started with arguments, it answers each command line with one
// line on its standard output. The canvas and the test game are driven this way.
#include <sys/types.h>

#include <string>
#include <vector>

#include "common/non_copyable.h"

namespace testsupport {

class LineProgram : common::NonCopyable {
public:
    // Starts the program (a path) with its arguments (argv[0] first); `what` names it in errors
    // ("the canvas"). Throws std::runtime_error when it cannot be started.
    LineProgram(const std::string& program, const std::vector<std::string>& argv, std::string what);
    // Sends "quit", closes both pipes and waits for the program to end.
    ~LineProgram();

    // Throws std::runtime_error when the program is gone.
    void send(const std::string& line);
    // The next line it writes, without its line feed. Throws std::runtime_error when it does not
    // answer within 20 seconds or is gone.
    std::string readLine();

    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    int to_ = -1;
    int from_ = -1;
    std::string what_;
};

}  // namespace testsupport
