#pragma once
// Programs a test starts (Xvfb, openbox, Chromium, zorvex, piped programs) end with the test:
// a test that dies without its destructors must not leave them behind holding the test's
// output, which keeps the test runner waiting for ever.
//
// The child asks for a signal when its parent goes (PR_SET_PDEATHSIG). The kernel sends it when
// the THREAD that forked ends, so every child is forked by one thread of the test's own that
// lives as long as the test process, whichever thread asks for the start.
#include <sys/types.h>

#include <csignal>
#include <string>
#include <vector>

namespace testsupport {

struct TiedChild {
    std::vector<std::string> argv;         // argv[0]: a path, or a name looked up in PATH
    std::vector<std::string> environment;  // "NAME=value" entries; empty: the test's own
    std::string folder;                    // working folder; empty: the test's own
    bool ownProcessGroup = false;          // a group of its own (ended as one, stop signals kept)
    int input = -1, output = -1, errors = -1;  // descriptors for 0, 1, 2; -1: the test's own
    bool quiet = false;                    // 0, 1 and 2 on /dev/null (unless given)
    std::vector<int> keep;                 // descriptors to keep open across exec
    int deathSignal = SIGTERM;             // what the child gets when the test goes
};

// Forks and executes the child; its process id, or -1 when no process could be made. A program
// that cannot be executed ends with status 127. Any thread of the test process may ask (not a
// child the test forked itself: the forking thread is not copied into it).
pid_t startTiedChild(const TiedChild& child);

// The environment of the test with these variables set (or replaced), for TiedChild::environment.
std::vector<std::string> environmentWith(const std::vector<std::pair<std::string, std::string>>& variables);

// Runs a program (no shell) and gives back what it wrote to its output; its exit status in
// status when given.
std::string outputOf(const std::vector<std::string>& argv, int* status = nullptr);

}  // namespace testsupport
