// Processes on the real desktop: the shared table of cases, and a real program that runs,
// found in the program's own folder first and then along PATH.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/processes.h"
#include "posix/posix_processes.h"
#include "tests/platform/contract/x11_test_desktop.h"
#include "tests/support/x11_backend_environment.h"

namespace {

using namespace std::chrono_literals;

const auto* environment = ::testing::AddGlobalTestEnvironment(new testsupport::X11BackendEnvironment(640, 480));

CONTRACT_ON(X11, Processes, contract::X11TestDesktop, contract::processCases());

TEST(RealProcesses, ProgramsRunFromTheOwnFolderFirstThenAlongPath) {
    const std::string name = "zorvex_start_probe_" + std::to_string(::getpid());
    const std::string own = std::string(ZORVEX_BIN_DIR) + "/" + name;
    const std::string marker = std::filesystem::temp_directory_path() / (name + ".ran");
    {
        std::ofstream script(own);
        script << "#!/bin/sh\ntouch '" << marker << "'\n";
    }
    std::filesystem::permissions(own, std::filesystem::perms::owner_all);
    EXPECT_EQ(platform::posix::findProgram(name), own);
    EXPECT_TRUE(platform::startProgram(name));
    for (int i = 0; i < 50 && !std::filesystem::exists(marker); ++i) std::this_thread::sleep_for(50ms);
    EXPECT_TRUE(std::filesystem::exists(marker));
    std::filesystem::remove(own);
    std::filesystem::remove(marker);

    const std::string sh = platform::posix::findProgram("sh");
    EXPECT_TRUE(sh.size() > 3 && sh.ends_with("/sh")) << "then PATH: " << sh;
}

}  // namespace
