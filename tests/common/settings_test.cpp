// The settings file and its environment overrides.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "common/settings.h"

namespace {

TEST(Settings, ReadsKeysAndSkipsCommentsSectionsAndEmptyValues) {
    // The kept line has blanks on both sides of key and value and a carriage return at its end;
    // all of that is trimmed, so game.example comes back bare.
    const auto settings = common::Settings::fromText(
        "; hosts\n[hosts]\n  game_host =  game.example  \r\n# nothing\nsearch_host=\nbroken line\n");
    EXPECT_EQ(settings.value("game_host"), "game.example");
    EXPECT_EQ(settings.value("search_host"), std::nullopt) << "empty is unset";
    EXPECT_EQ(settings.value("mail_password"), std::nullopt);
}

TEST(Settings, TheEnvironmentOverridesTheFile) {
    // The variable's name is the key in capitals behind a fixed prefix.
    EXPECT_EQ(common::Settings::environmentName("game_host"), "ZORVEX_GAME_HOST");
    ::setenv("ZORVEX_GAME_HOST", "other.example", 1);
    const auto settings = common::Settings::fromText("game_host = game.example\n");
    EXPECT_EQ(settings.value("game_host"), "other.example");
    ::setenv("ZORVEX_GAME_HOST", "", 1);
    // The same object answered other.example a moment ago, so the environment is looked up at each
    // call of value() and not when the text is parsed. The file's own value is kept beneath the
    // override and shows again once the variable is empty.
    EXPECT_EQ(settings.value("game_host"), "game.example") << "an empty variable does not override";
    ::unsetenv("ZORVEX_GAME_HOST");
}

TEST(Settings, DefaultPathFollowsXdg) {
    const char* savedConfig = std::getenv("XDG_CONFIG_HOME");
    // Copied before the first setenv, which may invalidate the pointer getenv gave. From here on
    // savedConfig only tells whether the variable was set at all.
    const std::string saved = savedConfig ? savedConfig : "";
    ::setenv("XDG_CONFIG_HOME", "/tmp/cfg", 1);
    EXPECT_EQ(common::Settings::defaultPath(), "/tmp/cfg/zorvex/settings.ini");
    ::unsetenv("XDG_CONFIG_HOME");
    ::setenv("HOME", "/home/player", 1);
    EXPECT_EQ(common::Settings::defaultPath(), "/home/player/.config/zorvex/settings.ini");
    if (savedConfig) ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
}

TEST(Settings, AMissingFileGivesNoValues) {
    // A file that is not there is no error for fromFile: it neither throws nor needs a check
    // before value() is called.
    EXPECT_EQ(common::Settings::fromFile("/nonexistent/zorvex/settings.ini").value("game_host"), std::nullopt);
}

TEST(Settings, ASecretIsTakenFromAFileOnlyItsOwnerCanRead) {
    const std::string path =
        (std::filesystem::temp_directory_path() / ("settings_secret_" + std::to_string(::getpid()) + ".ini")).string();
    std::ofstream(path) << "mail_password = hunter2\nmail_user = quiz\n";
    struct Case {
        mode_t mode;
        bool taken;
    };
    // One read bit for the group (0640) or for others (0604) is enough to hold the secret back.
    // 0400 shows that the owner's write bit plays no part.
    for (const Case& c : {Case{0600, true}, Case{0400, true}, Case{0640, false}, Case{0604, false}, Case{0666, false}}) {
        // The trace prints the mode in decimal: 0640 shows as 416.
        SCOPED_TRACE(c.mode);
        ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
        // Read anew for each case, after the chmod, so that the settings meet the file with the
        // rights under test.
        const auto settings = common::Settings::fromFile(path);
        // Starts as true so that the cases where the secret is taken prove that secretValue clears
        // it.
        bool heldBack = true;
        EXPECT_EQ(settings.secretValue("mail_password", &heldBack), c.taken ? std::optional<std::string>("hunter2") : std::nullopt);
        EXPECT_EQ(heldBack, !c.taken);
        EXPECT_EQ(settings.value("mail_user"), "quiz") << "other values do not depend on the rights";
    }
    // The environment's value is always taken, and nothing is held back then.
    ::setenv("ZORVEX_MAIL_PASSWORD", "from-environment", 1);
    bool heldBack = true;
    // The file still has mode 0666 from the last case, so its own hunter2 would be held back here.
    EXPECT_EQ(common::Settings::fromFile(path).secretValue("mail_password", &heldBack), "from-environment");
    EXPECT_FALSE(heldBack);
    ::unsetenv("ZORVEX_MAIL_PASSWORD");
    std::filesystem::remove(path);
    // Settings made from text have no file whose rights could count against them, and the heldBack
    // argument may be left out.
    EXPECT_EQ(common::Settings::fromText("mail_password = x").secretValue("mail_password"), "x");
}

// Every yes/no setting reads its value one way; what is not understood leaves the default.
TEST(Settings, YesNoValuesAreReadOneWay) {
    struct Case {
        std::string_view text;
        std::optional<bool> value;
    };
    // Case and blanks around the word do not matter, but the whole word must match: "  True\t" is
    // true, while "y", "01" and "o n" are not understood. The empty optional keeps "not
    // understood" apart from a plain no.
    for (const Case& c : {Case{"1", true}, Case{"yes", true}, Case{"true", true}, Case{"on", true},
                          Case{"0", false}, Case{"no", false}, Case{"false", false}, Case{"off", false},
                          Case{"YES", true}, Case{"Off", false}, Case{"  True\t", true}, Case{" 0 ", false},
                          Case{"", std::nullopt}, Case{"maybe", std::nullopt}, Case{"2", std::nullopt},
                          Case{"y", std::nullopt}, Case{"yes please", std::nullopt}, Case{"01", std::nullopt},
                          Case{"o n", std::nullopt}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(common::parseYesNo(c.text), c.value);
    }
}

}  // namespace

namespace {

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Only names are set up here, no folder is made: a test that needs one creates it, and the others
// start from nothing. path is built from folder, so folder must stay declared first.
struct SettingsFolder : ::testing::Test {
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("settings_store_" + std::to_string(::getpid()));
    std::string path = (folder / "zorvex" / "settings.ini").string();
    void TearDown() override { std::filesystem::remove_all(folder); }
};

TEST_F(SettingsFolder, AStoredValueReplacesItsLinesAndKeepsEveryOtherLine) {
    std::filesystem::create_directories(folder / "zorvex");
    // The key stands twice, in two awkward forms: once without blanks and with a carriage return,
    // once as a last line without a line break. The text appended below therefore begins with one.
    std::ofstream(path) << "; mine\n[console]\ngame_class = chromium\ncustom_prefix=old\r\nmail_user = quiz\n"
                           "custom_prefix = older";
    ::chmod(path.c_str(), 0644);
    auto settings = common::Settings::fromFile(path);
    // Another program's change after the settings were read stays.
    std::ofstream(path, std::ios::app) << "\nnotice_host = n.example\n";
    ASSERT_TRUE(settings.store("custom_prefix", "题目："));
    EXPECT_EQ(settings.value("custom_prefix"), "题目：");
    // Both lines are rewritten in place in the form "key = value", and the carriage return goes
    // with the old line. notice_host survives because the store works from the file as it is now,
    // not as it was when the settings were read.
    EXPECT_EQ(readAll(path),
              "; mine\n[console]\ngame_class = chromium\ncustom_prefix = 题目：\nmail_user = quiz\n"
              "custom_prefix = 题目：\nnotice_host = n.example\n");
    const auto reread = common::Settings::fromFile(path);
    EXPECT_EQ(reread.value("custom_prefix"), "题目：");
    EXPECT_EQ(reread.value("notice_host"), "n.example");
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    // The file had mode 0644 before the store, so a store also narrows the rights of an existing
    // file.
    EXPECT_EQ(status.st_mode & 0777, 0600u) << "the settings may hold secrets";
}

TEST_F(SettingsFolder, AValueGoesIntoANewFileAndFolderWhenThereIsNone) {
    auto settings = common::Settings::fromFile(path);
    EXPECT_EQ(settings.path(), path);
    // Neither the settings folder nor its parent exists yet; the store has to make both.
    ASSERT_TRUE(settings.store("custom_question_area", "10,20,200,44"));
    EXPECT_EQ(readAll(path), "custom_question_area = 10,20,200,44\n");
}

TEST_F(SettingsFolder, ValuesThatWouldBreakTheFileAreRefused) {
    auto settings = common::Settings::fromFile(path);
    std::string why;
    // Written as it stands, this value would become two lines, the second one setting
    // mail_password.
    EXPECT_FALSE(settings.store("custom_prefix", "a\nmail_password = x", &why));
    EXPECT_FALSE(why.empty());
    // Split at its first equals sign, the line "a=b = x" would set a to "b = x".
    EXPECT_FALSE(settings.store("a=b", "x"));
    // Keys whose line would read as a comment or a section, and so set nothing.
    for (const char* key : {"#game_host", ";game_host", "[console]"}) EXPECT_FALSE(settings.store(key, "x")) << key;
    EXPECT_FALSE(std::filesystem::exists(path));
    // A refused value does not reach the memory either, unlike one that merely has no file to go
    // to.
    EXPECT_EQ(settings.value("custom_prefix"), std::nullopt);
}

TEST(Settings, SettingsGivenAsTextKeepAStoredValueInMemoryOnly) {
    auto settings = common::Settings::fromText("game_class = chromium\n");
    // False here means that nothing was written, though the value is held: the result alone does
    // not tell whether value() will give it.
    EXPECT_FALSE(settings.store("custom_edition", "yes"));
    EXPECT_EQ(settings.value("custom_edition"), "yes");
}

}  // namespace

namespace {

// A settings file kept in a dotfiles folder, linked from where the programs look.
TEST_F(SettingsFolder, AStoreThroughALinkReplacesTheTargetAndKeepsTheLink) {
    const std::filesystem::path dotfiles = folder / "dotfiles";
    std::filesystem::create_directories(dotfiles);
    std::filesystem::create_directories(folder / "zorvex");
    std::ofstream(dotfiles / "zorvex.ini") << "game_host = g.example\n";
    // Such a target counts from the link's own folder, not from the working directory:
    // zorvex/../dotfiles/zorvex.ini.
    std::filesystem::create_symlink("../dotfiles/zorvex.ini", path);  // relative, as dotfile tools make them

    auto settings = common::Settings::fromFile(path);
    EXPECT_EQ(settings.value("game_host"), "g.example") << "read through the link";
    ASSERT_TRUE(settings.store("custom_prefix", "题目："));
    // is_symlink looks at the link itself. A new file renamed onto path would have taken its place
    // and left the dotfile unchanged.
    EXPECT_TRUE(std::filesystem::is_symlink(path)) << "the link stays";
    EXPECT_EQ(readAll((dotfiles / "zorvex.ini").string()), "game_host = g.example\ncustom_prefix = 题目：\n");
    // A later edit of the dotfile counts.
    std::ofstream(dotfiles / "zorvex.ini", std::ios::app) << "notice_host = n.example\n";
    EXPECT_EQ(common::Settings::fromFile(path).value("notice_host"), "n.example");
    // Beside the link a lock file may remain, but no temporary file.
    for (const auto& entry : std::filesystem::directory_iterator(folder / "zorvex"))
        EXPECT_TRUE(entry.path() == path || entry.path().extension() == ".lock") << entry.path();
}

// A link to a file not made yet: the store makes it there.
TEST_F(SettingsFolder, AStoreThroughALinkToNothingMakesTheTarget) {
    std::filesystem::create_directories(folder / "zorvex");
    // The folder elsewhere is not made here, so the store must create the target's folder as well
    // as the file.
    const std::filesystem::path target = folder / "elsewhere" / "settings.ini";
    std::filesystem::create_symlink(target, path);
    ASSERT_TRUE(common::storeSettingInFile(path, "game_host", "g.example"));
    EXPECT_TRUE(std::filesystem::is_symlink(path));
    EXPECT_EQ(readAll(target.string()), "game_host = g.example\n");
}

// A file that is there but cannot be read is never replaced by one holding a single value.
TEST_F(SettingsFolder, AFileThatCannotBeReadIsLeftAsItIs) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads any file";
    std::filesystem::create_directories(folder / "zorvex");
    std::ofstream(path) << "mail_user = quiz\n";
    ::chmod(path.c_str(), 0200);
    std::string why;
    EXPECT_FALSE(common::storeSettingInFile(path, "game_host", "g.example", &why));
    EXPECT_NE(why.find("cannot read"), std::string::npos) << why;
    ::chmod(path.c_str(), 0600);
    // The mode is set back first, since readAll would show an unreadable file as empty.
    EXPECT_EQ(readAll(path), "mail_user = quiz\n");
}

// Two programs storing different keys at the same moment: each store is read, changed and
// written whole before the other's begins, so no value is lost.
TEST_F(SettingsFolder, TwoProgramsStoringAtOnceLoseNoValue) {
    // Whether the two stores really overlap is a matter of timing, so one round proves little.
    constexpr int kRounds = 1000;
    std::filesystem::create_directories(folder / "zorvex");
    for (int round = 0; round < kRounds; ++round) {
        // Each round starts without a settings file, so the two stores also compete to create it.
        std::filesystem::remove(path);
        // Serves as a starting gate: nothing is ever written to it, and a read returns only when
        // every copy of the write end is closed.
        int pipeEnds[2];
        ASSERT_EQ(::pipe(pipeEnds), 0);
        std::vector<pid_t> writers;
        for (const char* key : {"first", "second"}) {
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            // The child closes its own copy of the write end, or its read would never see the end
            // of the pipe. It leaves by _exit, so it never runs on into the parent's part of the
            // test.
            if (child == 0) {
                // Both start together, at the close of the pipe.
                ::close(pipeEnds[1]);
                char ignored;
                (void)!::read(pipeEnds[0], &ignored, 1);
                ::_exit(common::storeSettingInFile(path, key, std::to_string(round)) ? 0 : 1);
            }
            writers.push_back(child);
        }
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        // Both must have ended before the file is read, or a store still under way would look like
        // a lost value.
        for (pid_t writer : writers) {
            int status = 0;
            ASSERT_EQ(::waitpid(writer, &status, 0), writer);
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << round;
        }
        const auto settings = common::Settings::fromFile(path);
        // In round 7 the file must hold 7 under both keys. Had one store written back what it read
        // before the other's change, one key would be missing.
        ASSERT_EQ(settings.value("first"), std::to_string(round)) << "round " << round;
        ASSERT_EQ(settings.value("second"), std::to_string(round)) << "round " << round;
    }
}

}  // namespace
