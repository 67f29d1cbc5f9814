// How both programs start where they cannot run: with no X display, and with an argument they
// do not take. Either way they say so in a line or two, end with their status and leave no
// folder behind.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int status = -1;  // the exit status, or 128 + the signal
    std::string out, err;
};

std::string fileText(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class ProgramStart : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("program_start_" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "home");
        fs::create_directories(root / "config");
    }
    void TearDown() override { fs::remove_all(root); }

    // The program with a player's environment of its own: a fresh home, no settings file, a
    // work folder that does not exist yet, and the given display (none when empty).
    Outcome run(std::vector<std::string> arguments, const std::string& display) {
        const std::string program = std::string(ZORVEX_BIN_DIR) + "/" + GetParam();
        std::vector<std::string> environment = {
            "HOME=" + (root / "home").string(),
            "XDG_CONFIG_HOME=" + (root / "config").string(),
            "ZORVEX_WORK_FOLDER=" + (root / "work").string(),
            "LANG=C.UTF-8",
        };
        if (!display.empty()) environment.push_back("DISPLAY=" + display);
        // The sanitizer builds' settings and the paths the programs are found by stay as given.
        for (const char* kept : {"PATH", "ASAN_OPTIONS", "UBSAN_OPTIONS", "TSAN_OPTIONS", "LD_LIBRARY_PATH"})
            if (const char* value = std::getenv(kept)) environment.push_back(std::string(kept) + "=" + value);

        arguments.insert(arguments.begin(), program);
        std::vector<char*> argv, envp;
        for (auto& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        for (auto& variable : environment) envp.push_back(variable.data());
        envp.push_back(nullptr);

        const fs::path out = root / "stdout", err = root / "stderr";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addchdir_np(&actions, (root / "home").c_str());
        pid_t pid = 0;
        const int rc = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        Outcome result;
        if (rc != 0) return result;
        int status = 0;
        ::waitpid(pid, &status, 0);
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        result.out = fileText(out);
        result.err = fileText(err);
        return result;
    }

    // Nothing made in the player's folders: the work folder, anything under home or config.
    void expectNothingCreated() {
        EXPECT_FALSE(fs::exists(root / "work"));
        EXPECT_TRUE(fs::is_empty(root / "home")) << "something was made in the home folder";
        EXPECT_TRUE(fs::is_empty(root / "config")) << "something was made in the settings folder";
    }

    fs::path root;
};

TEST_P(ProgramStart, WithNoDisplaySaysOneLineAndEndsWithStatusOne) {
    // Unset, and set to a display no server answers.
    for (const std::string display : {"", ":65013"}) {
        SCOPED_TRACE("DISPLAY=" + display);
        const Outcome result = run({}, display);
        EXPECT_EQ(result.status, 1) << result.err;
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err.rfind(std::string(GetParam()) + ": needs an X display", 0), 0u) << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        expectNothingCreated();
    }
}

TEST_P(ProgramStart, AnUnknownOptionGivesTheUsageAndStatusTwo) {
    const Outcome result = run({"--bogus"}, "");
    EXPECT_EQ(result.status, 2) << result.err;
    EXPECT_EQ(result.out, "");
    const std::string ownOptions = std::string(GetParam()) == "zorvex" ? " [--send KEY]" : "";
    EXPECT_EQ(result.err, std::string(GetParam()) + ": unknown option '--bogus'\nUsage: " + GetParam() +
                              " [--help] [--version]" + ownOptions + "\n");
    expectNothingCreated();
}

// zorvex --send KEY: a missing or unknown key is said before any display is asked for; with no
// display, the one line about the display.
class ZorvexSend : public ProgramStart {};

TEST_P(ZorvexSend, AMissingOrUnknownKeyOrNoDisplayIsOneClearLine) {
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string err;
    };
    const Case cases[] = {
        {{"--send"}, 2, "zorvex: --send needs one key name, such as F4\nUsage: zorvex [--help] [--version] [--send KEY]\n"},
        {{"--send", "Banana"}, 2, "zorvex: unknown key 'Banana'\n"},
        {{"--send", "F4", "F2"}, 2, "zorvex: --send needs one key name, such as F4\nUsage: zorvex [--help] [--version] [--send KEY]\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.size() > 1 ? c.arguments[1] : "no key");
        const Outcome result = run(c.arguments, "");
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.err, c.err);
        EXPECT_EQ(result.out, "");
    }
    const Outcome result = run({"--send", "F4"}, "");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err.rfind("zorvex: needs an X display", 0), 0u) << result.err;
    expectNothingCreated();
}

INSTANTIATE_TEST_SUITE_P(Zorvex, ZorvexSend, ::testing::Values("zorvex"));

INSTANTIATE_TEST_SUITE_P(BothPrograms, ProgramStart, ::testing::Values("zorvex", "Pictaro"));

}  // namespace
