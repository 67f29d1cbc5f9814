// A test that dies without its destructors, for tied_child_test: it starts a program the way
// the tests start theirs (from a thread that ends at once), writes that program's process id,
// and aborts.
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

#include "tests/support/line_program.h"
#include "tests/support/xvfb_display.h"

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    pid_t started = -1;
    std::unique_ptr<testsupport::LineProgram> piped;
    std::thread([&] {
        if (std::strcmp(argv[1], "spawned") == 0)
            started = testsupport::spawnProgram({"sleep", "30"}, true);
        else
            piped = std::make_unique<testsupport::LineProgram>("/bin/cat", std::vector<std::string>{"cat"}, "cat");
    }).join();
    if (piped) started = piped->pid();
    std::printf("%d\n", static_cast<int>(started));
    std::fflush(stdout);
    // The thread that asked for the start is gone: the program must still run now.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    std::printf("%s\n", ::kill(started, 0) == 0 ? "running" : "gone");
    std::fflush(stdout);
    std::abort();
}
