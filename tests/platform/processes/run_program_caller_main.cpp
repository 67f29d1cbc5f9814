// A caller of runProgram that dies without a say, for processes_run_test: runs the program on a
// worker thread, as the console runs the browser, prints the program's process id once the
// program runs, and waits to be killed.
//   run_program_caller PROGRAM [ARGUMENT...]
#include <dirent.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/processes.h"

namespace {

// A child of ours that runs program (its argument vector starts with it): its id, or 0.
pid_t childRunning(const std::string& program) {
    pid_t found = 0;
    DIR* proc = ::opendir("/proc");
    if (!proc) return 0;
    while (const dirent* entry = ::readdir(proc)) {
        const std::string name = entry->d_name;
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream stat("/proc/" + name + "/stat");
        std::string line;
        if (!std::getline(stat, line)) continue;
        // "pid (name) state ppid ...": the name may hold spaces; the rest follows the last ')'.
        const auto close = line.rfind(')');
        if (close == std::string::npos) continue;
        char state = 0;
        long parent = 0;
        if (std::sscanf(line.c_str() + close + 1, " %c %ld", &state, &parent) != 2 || parent != ::getpid()) continue;
        std::ifstream cmdline("/proc/" + name + "/cmdline");
        std::string first;
        std::getline(cmdline, first, '\0');
        if (first == program) {
            found = static_cast<pid_t>(std::stol(name));
            break;
        }
    }
    ::closedir(proc);
    return found;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: run_program_caller PROGRAM [ARGUMENT...]\n");
        return 2;
    }
    const std::string program = argv[1];
    const std::vector<std::string> arguments(argv + 2, argv + argc);
    std::thread([program, arguments] {
        const platform::ProgramRun run = platform::runProgram(program, arguments, std::chrono::minutes(1));
        std::fprintf(stderr, "run_program_caller: the program %s before the caller was killed\n",
                     platform::describe(run).c_str());
        std::_Exit(1);
    }).detach();
    for (int i = 0; i < 1000; ++i) {
        if (const pid_t child = childRunning(program)) {
            std::printf("%d\n", static_cast<int>(child));
            std::fflush(stdout);
            for (;;) ::pause();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::fprintf(stderr, "run_program_caller: the program did not start\n");
    return 1;
}
