// Ending a process with real processes (no desktop needed): a process held by its descriptor is
// signalled or not at all, never a program that was given its id after it was collected, and
// the end request of the console keeps to the process it was asked to end. The id is given
// again on purpose through the kernel's last-pid setting (root in this pid namespace); where
// that cannot be written, those checks are skipped.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "posix/posix_processes.h"
#include "posix/process_handle.h"

namespace {

using namespace std::chrono_literals;
using platform::posix::ProcessHandle;

// A child that waits for a signal, ready when the call returns. SIGTERM ends it unless it
// ignores it.
pid_t startWaitingChild(bool ignoresTerm = false) {
    int ready[2];
    if (::pipe(ready) != 0) return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::signal(SIGTERM, ignoresTerm ? SIG_IGN : SIG_DFL);
        ::close(ready[1]);  // its end tells the parent
        for (;;) ::pause();
    }
    ::close(ready[1]);
    char none = 0;
    while (::read(ready[0], &none, 1) < 0 && errno == EINTR) {
    }
    ::close(ready[0]);
    return pid;
}

// The child, ended and collected, whatever it is doing.
void endAndCollect(pid_t pid) {
    if (pid <= 0) return;
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}

// Still running a moment later: a signal sent to it would have ended it by then.
bool stillRunning(pid_t pid) {
    const std::optional<ProcessHandle> process = ProcessHandle::open(pid);
    return process && !process->waitForEnd(300ms);
}

// Makes the kernel give the next new process the id; false when this process may not.
bool giveIdNext(pid_t pid) {
    std::ofstream lastPid("/proc/sys/kernel/ns_last_pid");
    lastPid << pid - 1;
    lastPid.flush();
    return static_cast<bool>(lastPid);
}

bool mayGiveIds() {
    std::ifstream in("/proc/sys/kernel/ns_last_pid");
    pid_t last = 0;
    return (in >> last) && giveIdNext(last + 1);
}

// A new waiting child with the id of the one just collected, or -1 when another process of the
// machine took the id first.
pid_t childWithId(pid_t pid) {
    if (!giveIdNext(pid)) return -1;
    const pid_t again = startWaitingChild();
    if (again == pid) return again;
    endAndCollect(again);
    return -1;
}

TEST(ProcessDescriptor, SignalsItsProcessAndNoneOnceItHasBeenCollected) {
    const pid_t pid = startWaitingChild();
    ASSERT_GT(pid, 0);
    int error = 0;
    std::optional<ProcessHandle> process = ProcessHandle::open(pid, &error);
    ASSERT_TRUE(process) << "pidfd_open: " << error;
    EXPECT_FALSE(process->waitForEnd(100ms)) << "it waits for a signal";
    EXPECT_EQ(process->signal(0), 0);
    EXPECT_EQ(process->signal(SIGKILL), 0);
    EXPECT_TRUE(process->waitForEnd(5s));
    EXPECT_EQ(process->signal(0), 0) << "ended, not yet collected: still that process";
    ASSERT_EQ(::waitpid(pid, nullptr, 0), pid);
    EXPECT_EQ(process->signal(SIGKILL), ESRCH);
    EXPECT_FALSE(ProcessHandle::open(pid, &error));
    EXPECT_EQ(error, ESRCH);
}

TEST(ProcessDescriptor, NeverReachesTheProgramGivenItsIdAfterwards) {
    if (!mayGiveIds()) GTEST_SKIP() << "the kernel's last-pid setting cannot be written here";
    for (int attempt = 0; attempt < 20; ++attempt) {
        const pid_t pid = startWaitingChild();
        ASSERT_GT(pid, 0);
        std::optional<ProcessHandle> process = ProcessHandle::open(pid);
        ASSERT_TRUE(process);
        endAndCollect(pid);
        const pid_t again = childWithId(pid);
        if (again < 0) continue;
        EXPECT_EQ(process->signal(SIGKILL), ESRCH);
        EXPECT_TRUE(process->waitForEnd(0ms)) << "its own process has ended";
        EXPECT_TRUE(stillRunning(again)) << "the program given the id afterwards is untouched";
        endAndCollect(again);
        return;
    }
    GTEST_SKIP() << "other processes of the machine took the id every time";
}

// The end request and the ways it goes, with process descriptors and (where the system has
// none) by the id.
struct EndWay {
    const char* name;
    std::function<bool(pid_t)> end;
};

void PrintTo(const EndWay& way, std::ostream* out) { *out << way.name; }

const EndWay kEndWays[] = {
    {"ByDescriptor", [](pid_t pid) { return platform::posix::endProcess(static_cast<std::uint32_t>(pid)); }},
    {"ById", [](pid_t pid) { return platform::posix::endProcessById(pid); }},
};

class EndRequest : public ::testing::TestWithParam<EndWay> {};

TEST_P(EndRequest, EndsAProgramThatIgnoresTheRequestAndOneThatDoesNot) {
    for (bool ignoresTerm : {false, true}) {
        SCOPED_TRACE(ignoresTerm ? "ignores SIGTERM" : "ends on SIGTERM");
        const pid_t pid = startWaitingChild(ignoresTerm);
        ASSERT_GT(pid, 0);
        EXPECT_TRUE(GetParam().end(pid));
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), ignoresTerm ? SIGKILL : SIGTERM);
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, EndRequest, ::testing::ValuesIn(kEndWays),
                         [](const auto& info) { return std::string(info.param.name); });

// The program ends on SIGTERM and is collected at once; before the grace is over, another
// program is given its id. The end request is over when its own program ended: the other is
// never signalled.
TEST(EndRequest, LeavesAloneTheProgramGivenTheIdOfTheOneItEnded) {
    if (!mayGiveIds()) GTEST_SKIP() << "the kernel's last-pid setting cannot be written here";
    for (int attempt = 0; attempt < 20; ++attempt) {
        const pid_t pid = startWaitingChild();
        ASSERT_GT(pid, 0);
        pid_t again = -1;
        std::thread collector([&] {
            ::waitpid(pid, nullptr, 0);
            again = childWithId(pid);
        });
        const bool ended = platform::posix::endProcess(static_cast<std::uint32_t>(pid));
        collector.join();
        if (again < 0) continue;
        EXPECT_TRUE(ended);
        EXPECT_TRUE(stillRunning(again)) << "the end request reached the program given the id afterwards";
        endAndCollect(again);
        return;
    }
    GTEST_SKIP() << "other processes of the machine took the id every time";
}

}  // namespace
