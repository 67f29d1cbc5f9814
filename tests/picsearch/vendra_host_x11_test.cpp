// Vendra.so in a bare host (a program that never opens the desktop itself): the library opens
// the desktop at its load and closes it at its unload, whether the host unloads it or simply
// ends; either way the host ends normally, with or without a call made.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <ostream>
#include <string>

#include "tests/support/tied_child.h"
#include "tests/support/xvfb_display.h"

namespace {

struct HostCase {
    const char* call;  // "call": 网页是否打开完毕 asked once; "none": nothing asked
    const char* end;   // "exit": returns from main with the library loaded; "unload": dlclose first
    friend void PrintTo(const HostCase& c, std::ostream* out) { *out << c.call << ", " << c.end; }
};

class VendraBareHost : public ::testing::TestWithParam<HostCase> {
protected:
    static void SetUpTestSuite() { display = new testsupport::XvfbDisplay(640, 480); }
    static void TearDownTestSuite() {
        delete display;
        display = nullptr;
    }
    static inline testsupport::XvfbDisplay* display = nullptr;
};

// The host's raw wait status, so that a death by signal shows as such.
int runHost(const HostCase& c) {
    const std::string host = ZORVEX_BIN_DIR "/vendra_host";
    const std::string library = ZORVEX_BIN_DIR "/Vendra.so";
    testsupport::TiedChild child;
    child.argv = {host, library, c.call, c.end};
    const pid_t pid = testsupport::startTiedChild(child);
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

TEST_P(VendraBareHost, EndsNormally) {
    const int status = runHost(GetParam());
    ASSERT_FALSE(WIFSIGNALED(status)) << "the host died of signal " << WTERMSIG(status);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

INSTANTIATE_TEST_SUITE_P(, VendraBareHost,
                         ::testing::Values(HostCase{"none", "exit"}, HostCase{"call", "exit"},
                                           HostCase{"none", "unload"}, HostCase{"call", "unload"}),
                         [](const ::testing::TestParamInfo<HostCase>& info) {
                             return std::string(info.param.call) + "_" + info.param.end;
                         });

}  // namespace
