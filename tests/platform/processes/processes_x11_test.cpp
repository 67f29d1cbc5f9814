// Processes on the real desktop: the shared table of cases, a real program that runs, found in
// the program's own folder first and then in the absolute folders of PATH, and real programs
// ended: asked first, then ended without a say.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "platform/event_source.h"
#include "platform/processes.h"
#include "posix/posix_processes.h"
#include "tests/platform/contract/x11_test_desktop.h"
#include "tests/support/x11_backend_environment.h"
#include "tests/support/xvfb_display.h"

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

namespace fs = std::filesystem;

// A folder of the test's own, made the working folder for the test's length.
class WorkingFolder {
public:
    explicit WorkingFolder(const std::string& name)
        : folder_(fs::temp_directory_path() / (name + "_" + std::to_string(::getpid()))), before_(fs::current_path()) {
        fs::create_directories(folder_);
        fs::current_path(folder_);
    }
    ~WorkingFolder() {
        fs::current_path(before_);
        fs::remove_all(folder_);
    }
    const fs::path& path() const { return folder_; }

private:
    fs::path folder_;
    fs::path before_;
};

void makeProgram(const fs::path& path) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "#!/bin/sh\nexit 0\n";
    fs::permissions(path, fs::perms::owner_all);
}

// An empty or relative PATH entry names a folder below wherever the program works: a file put
// there would be started in place of the program.
TEST(RealProcesses, OnlyTheAbsoluteFoldersOfPathAreSearched) {
    const std::string name = "zorvex_path_probe_" + std::to_string(::getpid());
    WorkingFolder work("zorvex_path");
    makeProgram(work.path() / name);
    makeProgram(work.path() / "sub" / name);
    const std::optional<std::string> pathBefore =
        std::getenv("PATH") ? std::optional<std::string>(std::getenv("PATH")) : std::nullopt;

    const std::string absolute = (work.path() / "sub").string();
    struct Case {
        std::string path;
        std::string found;
    };
    const Case cases[] = {
        {"", ""},
        {":/nonexistent", ""},
        {"/nonexistent:", ""},
        {"/nonexistent::/nonexistent", ""},
        {".", ""},
        {"sub", ""},
        {"./sub", ""},
        {"../" + work.path().filename().string(), ""},
        {"/nonexistent:" + absolute, absolute + "/" + name},
    };
    for (const Case& c : cases) {
        ::setenv("PATH", c.path.c_str(), 1);
        EXPECT_EQ(platform::posix::findProgram(name), c.found) << "PATH=" << c.path;
        if (c.found.empty()) EXPECT_FALSE(platform::startProgram(name)) << "PATH=" << c.path;
    }
    if (pathBefore)
        ::setenv("PATH", pathBefore->c_str(), 1);
    else
        ::unsetenv("PATH");
}

// How an end request meets a program: one that ends on SIGTERM does what it does then (the
// drawing tool lets go of the mouse button); one that ignores it is ended all the same.
struct EndCase {
    const char* name;
    bool tidiesUp;   // the program ends on SIGTERM (else it ignores it)
    bool stopped;    // it is stopped (SIGSTOP) when the request comes
};

void PrintTo(const EndCase& c, std::ostream* out) { *out << c.name; }

class EndingAProgram : public ::testing::TestWithParam<EndCase> {};

TEST_P(EndingAProgram, IsAskedFirstAndEndedAllTheSame) {
    const EndCase& c = GetParam();
    WorkingFolder work("zorvex_end");
    const std::string trap = c.tidiesUp ? "trap 'touch tidied; exit 0' TERM" : "trap '' TERM";
    const pid_t pid = testsupport::spawnProgram(
        {"sh", "-c", trap + "; touch ready; while :; do sleep 0.05; done"}, true);
    ASSERT_GT(pid, 0);
    for (int i = 0; i < 200 && !fs::exists("ready"); ++i) std::this_thread::sleep_for(20ms);
    ASSERT_TRUE(fs::exists("ready"));
    if (c.stopped) ::kill(pid, SIGSTOP);

    EXPECT_TRUE(platform::endProcess(static_cast<std::uint32_t>(pid)));
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    if (c.tidiesUp) {
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "ended by SIGTERM's own way out";
        EXPECT_TRUE(fs::exists("tidied"));
    } else {
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    }
}

INSTANTIATE_TEST_SUITE_P(RealProcesses, EndingAProgram,
                         ::testing::Values(EndCase{"EndingOnTerm", true, false},
                                           EndCase{"IgnoringTerm", false, false},
                                           EndCase{"StoppedEndingOnTerm", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Whether the desktop's handler took a file, as the window thread hears it: a handler that
// fails early (no program for the type, "x-terminal-emulator: not found") did not; one that
// ends well, or still runs when the verdict is due, did. Nothing waits on the window thread.
struct HandlerCase {
    const char* name;
    const char* script;  // the handler; nullptr: there is none on PATH
    bool opened;
};

void PrintTo(const HandlerCase& c, std::ostream* out) { *out << c.name; }

class DesktopHandler : public ::testing::TestWithParam<HandlerCase> {};

TEST_P(DesktopHandler, TellsWhetherItOpenedTheFile) {
    const HandlerCase& c = GetParam();
    WorkingFolder work("zorvex_handler");
    if (c.script) {
        std::ofstream(work.path() / "xdg-open") << "#!/bin/sh\n" << c.script << "\n";
        fs::permissions(work.path() / "xdg-open", fs::perms::owner_all);
    }
    const std::string pathBefore = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", work.path().c_str(), 1);  // only the stand-in handler, or none
    std::optional<bool> answer;
    const auto asked = std::chrono::steady_clock::now();
    platform::openWithDesktopHandler("notes.txt", [&](bool opened) { answer = opened; });
    const auto returned = std::chrono::steady_clock::now();
    ::setenv("PATH", pathBefore.c_str(), 1);
    EXPECT_FALSE(answer.has_value()) << "heard on the window thread's next turn, not inside the call";
    while (!answer && std::chrono::steady_clock::now() - asked < platform::kHandlerVerdictTime + 3s) {
        platform::dispatchPlatformEvents();
        std::this_thread::sleep_for(10ms);
    }
    ASSERT_TRUE(answer.has_value()) << "never answered";
    EXPECT_EQ(*answer, c.opened);
    EXPECT_LT(returned - asked, 1s) << "the call never waits for the handler";
}

INSTANTIATE_TEST_SUITE_P(RealProcesses, DesktopHandler,
                         ::testing::Values(HandlerCase{"NoHandler", nullptr, false},
                                           HandlerCase{"HandlerFails", "echo 'x-terminal-emulator: not found' >&2; exit 3", false},
                                           HandlerCase{"HandlerOpensAndEnds", "exit 0", true},
                                           HandlerCase{"HandlerStaysOpen", "exec /bin/sleep 6", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
