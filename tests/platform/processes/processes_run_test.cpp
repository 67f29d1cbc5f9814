// Running a program to its end with real processes (no desktop needed): how it ended, what it
// wrote, one that cannot be started, and a run cut at its time limit or by the stop flag with
// everything the program started. Bounds on time are generous: they tell a cut from a wait for
// the program's own 30 s. A caller killed while its program runs takes the program with it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/processes.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;
using Ending = platform::ProgramRun::Ending;

constexpr auto kGenerous = 20s;  // far below the programs' own 30 s, far above any cut

platform::ProgramRun runShell(const std::string& script, std::chrono::milliseconds limit = 30s,
                              const std::atomic<bool>* stop = nullptr) {
    return platform::runProgram("/bin/sh", {"-c", script}, limit, stop);
}

// Gone, or ended and waiting only for whoever now collects it.
bool processGone(pid_t pid) {
    for (int i = 0; i < 250; ++i) {
        if (::kill(pid, 0) != 0 && errno == ESRCH) return true;
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string line;
        if (!std::getline(stat, line)) return true;
        const auto close = line.rfind(')');
        if (close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'Z') return true;
        std::this_thread::sleep_for(20ms);
    }
    return false;
}

// The process ids a script printed, one a line.
std::vector<pid_t> printedIds(const std::string& output) {
    std::vector<pid_t> ids;
    std::istringstream lines(output);
    for (long id = 0; lines >> id;) ids.push_back(static_cast<pid_t>(id));
    return ids;
}

struct EndCase {
    const char* name;
    const char* program;
    std::vector<std::string> arguments;
    Ending ending;
    int status;  // Exited: status; Signalled: signal
    const char* output;
};

void PrintTo(const EndCase& c, std::ostream* out) { *out << c.name; }

class ProgramEnds : public ::testing::TestWithParam<EndCase> {};

TEST_P(ProgramEnds, TellsHowItEndedAndWhatItWrote) {
    const EndCase& c = GetParam();
    const platform::ProgramRun run = platform::runProgram(c.program, c.arguments, 30s);
    EXPECT_EQ(run.ending, c.ending) << platform::describe(run) << "\n" << run.output;
    if (c.ending == Ending::Exited) {
        EXPECT_EQ(run.status, c.status);
    }
    if (c.ending == Ending::Signalled) {
        EXPECT_EQ(run.signal, c.status);
    }
    EXPECT_EQ(run.output, c.output);
    EXPECT_EQ(run.succeeded(), c.ending == Ending::Exited && c.status == 0);
}

INSTANTIATE_TEST_SUITE_P(
    RunProgram, ProgramEnds,
    ::testing::Values(
        EndCase{"Success", "/bin/sh", {"-c", "exit 0"}, Ending::Exited, 0, ""},
        EndCase{"FailureStatus", "/bin/sh", {"-c", "exit 3"}, Ending::Exited, 3, ""},
        EndCase{"BareNameAlongPath", "sh", {"-c", "exit 7"}, Ending::Exited, 7, ""},
        EndCase{"ArgumentsAsGivenNoShellBetween", "/bin/sh", {"-c", "printf '%s|' \"$0\" \"$1\"", "a b", "$HOME;"},
                Ending::Exited, 0, "a b|$HOME;|"},
        EndCase{"OutputAndErrorOutputKept", "/bin/sh", {"-c", "echo out; echo err >&2"}, Ending::Exited, 0, "out\nerr\n"},
        // Nothing on its input: a program that reads it meets its end at once.
        EndCase{"NothingOnInput", "/bin/sh", {"-c", "cat; echo read"}, Ending::Exited, 0, "read\n"},
        EndCase{"EndedByASignal", "/bin/sh", {"-c", "kill -TERM $$"}, Ending::Signalled, SIGTERM, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RunProgram, AProgramThatCannotBeStartedIsSaidSo) {
    const std::string plain = std::filesystem::temp_directory_path() / ("zorvex_not_a_program_" + std::to_string(::getpid()));
    std::ofstream(plain) << "#!/bin/sh\nexit 0\n";
    ::chmod(plain.c_str(), 0600);
    for (const std::string& program : {std::string("zorvex_no_such_program"), std::string("/nonexistent/sh"),
                                      std::string("bin/sh"), std::string("./sh"), std::string(), plain}) {
        const platform::ProgramRun run = platform::runProgram(program, {"-c", "exit 0"}, 30s);
        EXPECT_EQ(run.ending, Ending::CouldNotStart) << "'" << program << "': " << platform::describe(run);
        EXPECT_FALSE(run.succeeded());
    }
    std::filesystem::remove(plain);
}

TEST(RunProgram, RunsInAProcessGroupOfItsOwn) {
    const platform::ProgramRun run = runShell("echo $$; cut -d' ' -f5 /proc/$$/stat");
    ASSERT_TRUE(run.succeeded()) << platform::describe(run) << "\n" << run.output;
    const auto ids = printedIds(run.output);
    ASSERT_EQ(ids.size(), 2u) << run.output;
    EXPECT_EQ(ids[0], ids[1]) << "its group is its own id";
    EXPECT_NE(ids[1], ::getpgrp());
}

// The caller may ignore a signal (the whole process) or block it (the calling thread): the
// program starts with every signal at its default and none blocked, so SIGTERM still ends it.
struct CallerSignalsCase {
    const char* name;
    bool ignore;  // SIGTERM ignored by the caller's process, else blocked in the calling thread
};

void PrintTo(const CallerSignalsCase& c, std::ostream* out) { *out << c.name; }

class CallerSignals : public ::testing::TestWithParam<CallerSignalsCase> {};

TEST_P(CallerSignals, AreNotPassedOnToTheProgram) {
    platform::ProgramRun run;
    std::thread([&] {
        struct sigaction ignored {}, before {};
        ignored.sa_handler = SIG_IGN;
        sigset_t term;
        sigemptyset(&term);
        sigaddset(&term, SIGTERM);
        if (GetParam().ignore) ::sigaction(SIGTERM, &ignored, &before);
        else ::pthread_sigmask(SIG_BLOCK, &term, nullptr);
        run = runShell("kill -TERM $$; echo still running");
        if (GetParam().ignore) ::sigaction(SIGTERM, &before, nullptr);
    }).join();
    EXPECT_EQ(run.ending, Ending::Signalled) << platform::describe(run) << "\n" << run.output;
    EXPECT_EQ(run.signal, SIGTERM);
    EXPECT_EQ(run.output, "");
}

INSTANTIATE_TEST_SUITE_P(RunProgram, CallerSignals,
                         ::testing::Values(CallerSignalsCase{"IgnoredByTheCaller", true},
                                           CallerSignalsCase{"BlockedInTheCallingThread", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The program leaves a grandchild running in its group: whether it ends by itself, runs past
// its limit or is stopped, the grandchild goes with it, and the call does not wait for the
// grandchild (which holds the output) nor for the program past the cut.
struct CutCase {
    const char* name;
    const char* script;  // prints the grandchild's id first
    std::chrono::milliseconds limit;
    bool stopped;  // the stop flag is raised while it runs
    Ending ending;
};

void PrintTo(const CutCase& c, std::ostream* out) { *out << c.name; }

class RunCut : public ::testing::TestWithParam<CutCase> {};

TEST_P(RunCut, EndsTheWholeGroup) {
    const CutCase& c = GetParam();
    std::atomic<bool> stop{false};
    std::thread raiser;
    if (c.stopped) raiser = std::thread([&] {
        std::this_thread::sleep_for(1s);
        stop = true;
    });
    const auto started = std::chrono::steady_clock::now();
    const platform::ProgramRun run = runShell(c.script, c.limit, &stop);
    const auto took = std::chrono::steady_clock::now() - started;
    if (raiser.joinable()) raiser.join();

    EXPECT_EQ(run.ending, c.ending) << platform::describe(run);
    EXPECT_LT(took, kGenerous);
    const auto ids = printedIds(run.output);
    ASSERT_EQ(ids.size(), 1u) << "the grandchild's id: " << run.output;
    EXPECT_TRUE(processGone(ids[0])) << "the grandchild " << ids[0] << " still runs";
}

INSTANTIATE_TEST_SUITE_P(
    RunProgram, RunCut,
    ::testing::Values(CutCase{"EndsByItself", "sleep 30 & echo $!", 30s, false, Ending::Exited},
                      CutCase{"TimeLimit", "sleep 30 & echo $!; sleep 30", 2s, false, Ending::TimedOut},
                      CutCase{"StopFlag", "sleep 30 & echo $!; sleep 30", 60s, true, Ending::Stopped}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RunProgram, AStopFlagRaisedBeforehandEndsTheRunAtOnce) {
    const std::atomic<bool> stop{true};
    const auto started = std::chrono::steady_clock::now();
    const platform::ProgramRun run = runShell("sleep 30", 60s, &stop);
    EXPECT_EQ(run.ending, Ending::Stopped);
    EXPECT_LT(std::chrono::steady_clock::now() - started, kGenerous);
}

// Workers run programs side by side: each hears its own program's end.
TEST(RunProgram, RunsSideBySideFromWorkerThreads) {
    std::vector<platform::ProgramRun> runs(6);
    std::vector<std::thread> workers;
    for (std::size_t i = 0; i < runs.size(); ++i)
        workers.emplace_back([&runs, i] { runs[i] = runShell("sleep 0." + std::to_string(i % 3) + "; echo " + std::to_string(i) +
                                                             "; exit " + std::to_string(10 + i)); });
    for (auto& w : workers) w.join();
    for (std::size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i].ending, Ending::Exited);
        EXPECT_EQ(runs[i].status, static_cast<int>(10 + i));
        EXPECT_EQ(runs[i].output, std::to_string(i) + "\n");
    }
}

// The console is killed (or crashes) while a worker of its waits for the browser: the program
// ends with it rather than running on with nobody to wait for it.
TEST(RunProgram, EndsWhenTheCallerIsKilled) {
    int pipeFds[2];
    ASSERT_EQ(::pipe2(pipeFds, O_CLOEXEC), 0);
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    std::vector<std::string> args{RUN_PROGRAM_CALLER, "sleep", "30"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t caller = 0;
    const int spawned = ::posix_spawn(&caller, argv[0], &actions, nullptr, argv.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    ASSERT_EQ(spawned, 0);

    // The caller prints the program's id once the program runs.
    std::string line;
    pollfd readable{pipeFds[0], POLLIN, 0};
    char c = 0;
    while (line.find('\n') == std::string::npos && ::poll(&readable, 1, 30000) > 0 && ::read(pipeFds[0], &c, 1) == 1)
        line += c;
    ::close(pipeFds[0]);
    const pid_t program = static_cast<pid_t>(std::atol(line.c_str()));

    ::kill(caller, SIGKILL);
    int status = 0;
    ::waitpid(caller, &status, 0);
    ASSERT_GT(program, 0) << "the caller did not tell the program's id: '" << line << "'";
    const bool gone = processGone(program);
    if (!gone) ::kill(program, SIGKILL);
    EXPECT_TRUE(gone) << "the program " << program << " outlived its killed caller";
}

}  // namespace
