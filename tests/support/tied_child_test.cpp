// Programs started by a test end with the test, also when the test dies without its destructors
// and when the thread that asked for the start ended long before.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "tests/support/tied_child.h"

namespace {

using namespace std::chrono_literals;

// Gone, or ended and waiting for whoever adopted it to collect it.
bool processEnded(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), {});
    const auto close = text.rfind(')');
    return text.empty() || (close != std::string::npos && close + 2 < text.size() && text[close + 2] == 'Z');
}

class TiedChildren : public ::testing::TestWithParam<const char*> {};

TEST_P(TiedChildren, EndWithTheTestThatStartedThem) {
    int status = 0;
    const std::string output = testsupport::outputOf({ZORVEX_BIN_DIR "/tied_child_probe", GetParam()}, &status);
    std::istringstream lines(output);
    int pid = -1;
    std::string state;
    lines >> pid >> state;
    ASSERT_GT(pid, 0) << output;
    EXPECT_EQ(state, "running") << "the program must outlive the thread that started it";
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (!processEnded(pid) && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(20ms);
    const bool ended = processEnded(pid);
    if (!ended) ::kill(pid, SIGKILL);
    EXPECT_TRUE(ended) << "the program outlived the test that started it";
}

INSTANTIATE_TEST_SUITE_P(, TiedChildren, ::testing::Values("spawned", "piped"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
