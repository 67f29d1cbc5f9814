// The work folder both programs share for "timu.bmp", and the programs' --help and --version.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/program_info.h"
#include "common/settings.h"
#include "common/work_folder.h"

namespace {

namespace fs = std::filesystem;

// Sets or clears environment variables for one test and puts the old values back.
class ScopedEnvironment {
public:
    // Only the first call for a name saves the old value, so a test may set the same variable
    // again without losing what was there before it. XDG_DATA_HOME, for example, is set in SetUp
    // and twice more in one test, and still returns to its value from outside. A null value clears
    // the variable.
    void set(const char* name, const char* value) {
        if (!saved_.contains(name)) {
            // The text is copied before the environment changes, since the pointer from getenv may
            // not outlive the setenv below.
            const char* old = std::getenv(name);
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        // The 1 makes setenv replace a value that exists; with 0 the old one would stay.
        if (value) ::setenv(name, value, 1);
        else ::unsetenv(name);
    }
    // As a destructor this also runs when a failed ASSERT leaves the test early, so the next test
    // in the process starts from the outer environment.
    ~ScopedEnvironment() {
        for (const auto& [name, value] : saved_) {
            if (value) ::setenv(name.c_str(), value->c_str(), 1);
            else ::unsetenv(name.c_str());
        }
    }

private:
    // No value means that the variable did not exist, so it is unset again rather than left empty.
    std::map<std::string, std::optional<std::string>> saved_;
};

// Gives each test a folder tree with a program folder in it, and an environment that points the
// data and home folders into the same tree without making them. TearDown removes the tree first;
// the variables come back afterwards, when environment_ is destroyed.
class WorkFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side apart. Tests within one process
        // reuse the name, so TearDown has to leave nothing behind.
        root_ = fs::temp_directory_path() / ("work-folder-" + std::to_string(::getpid()));
        fs::create_directories(root_ / "program");
        // The tester's own override would win over every other choice and hide what the tests look
        // at.
        environment_.set("ZORVEX_WORK_FOLDER", nullptr);
        environment_.set("XDG_DATA_HOME", (root_ / "data").c_str());
        environment_.set("HOME", (root_ / "home").c_str());
    }
    void TearDown() override {
        // Entries of a folder without write permission cannot be removed, so the owner's rights
        // come back before remove_all.
        fs::permissions(root_ / "program", fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(root_);
    }
    // A program folder the player cannot write: read-only for a player, missing for root (who
    // writes anywhere).
    fs::path unwritableProgramFolder() {
        if (::geteuid() == 0) return root_ / "not-there";
        // Without an option this replaces the whole mode: the owner can still list and enter the
        // folder but not create a file in it.
        fs::permissions(root_ / "program", fs::perms::owner_read | fs::perms::owner_exec);
        return root_ / "program";
    }

    fs::path root_;
    ScopedEnvironment environment_;
};

// A build started from another folder still hands "timu.bmp" over in its program folder, not
// in the folder the player happened to be in.
TEST_F(WorkFolder, AWritableProgramFolderIsTheWorkFolderWhereverStarted) {
    const fs::path before = fs::current_path();
    fs::create_directories(root_ / "elsewhere");
    fs::current_path(root_ / "elsewhere");
    const auto folder = common::sharedWorkFolder(common::Settings::fromText(""), root_ / "program");
    // The current folder belongs to the whole process and TearDown removes this one, so the test
    // steps out before it checks anything.
    fs::current_path(before);
    EXPECT_EQ(folder, root_ / "program");
}

TEST_F(WorkFolder, AnInstalledProgramWorksInThePlayersDataFolder) {
    const fs::path program = unwritableProgramFolder();
    EXPECT_EQ(common::sharedWorkFolder(common::Settings::fromText(""), program), root_ / "data" / "zorvex");

    environment_.set("XDG_DATA_HOME", "relative/data");  // not absolute: ignored, as XDG says
    EXPECT_EQ(common::sharedWorkFolder(common::Settings::fromText(""), program),
              root_ / "home" / ".local/share/zorvex");

    // With neither variable there is no base for a data folder, and the result is no value rather
    // than a relative path.
    environment_.set("XDG_DATA_HOME", nullptr);
    environment_.set("HOME", nullptr);
    EXPECT_EQ(common::sharedWorkFolder(common::Settings::fromText(""), program), std::nullopt)
        << "nowhere to go: stay where started";
}

TEST_F(WorkFolder, TheSettingNamesTheFolderForBothPrograms) {
    const auto settings = common::Settings::fromText("work_folder = /srv/turns\n");
    // The writable case has to come first, because the next line takes the write permission away.
    // Together the checks fix the order: the environment variable beats the setting, and the
    // setting beats the program folder whether it can be written or not. The /srv path is only
    // compared, not entered.
    EXPECT_EQ(common::sharedWorkFolder(settings, root_ / "program"), fs::path("/srv/turns"));
    EXPECT_EQ(common::sharedWorkFolder(settings, unwritableProgramFolder()), fs::path("/srv/turns"));
    environment_.set("ZORVEX_WORK_FOLDER", (root_ / "from-env").c_str());
    EXPECT_EQ(common::sharedWorkFolder(settings, root_ / "program"), root_ / "from-env");
}

TEST_F(WorkFolder, EnteringMakesTheFolderAndMovesThere) {
    const fs::path before = fs::current_path();
    std::string error;
    // SetUp made neither "data" nor the folder below it, so entering has to make the parents as
    // well.
    ASSERT_TRUE(common::enterWorkFolder(root_ / "data" / "zorvex", error)) << error;
    EXPECT_EQ(fs::current_path(), root_ / "data" / "zorvex");
    // What one program writes by bare name the other finds by its absolute folder.
    std::ofstream("timu.bmp") << "BM";
    EXPECT_TRUE(fs::exists(root_ / "data" / "zorvex" / "timu.bmp"));
    fs::current_path(before);

    // A plain file in the middle of the path stops the folder from being made even for root, whom
    // permissions would not stop.
    std::ofstream(root_ / "a-file") << "x";
    EXPECT_FALSE(common::enterWorkFolder(root_ / "a-file" / "below", error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(fs::current_path(), before) << "a failure leaves the process where it was";
    EXPECT_EQ(common::workFolderProblem(), "the work folder " + (root_ / "a-file" / "below").string() +
                                               " cannot be used: " + error);
    // A success clears the remembered problem, and going to the starting folder leaves the process
    // where the next test expects it.
    ASSERT_TRUE(common::enterWorkFolder(before, error)) << error;
    EXPECT_EQ(common::workFolderProblem(), "") << "entered at last";
}

TEST_F(WorkFolder, FilesBesideTheProgramAreReachedFromTheWorkFolderByBareName) {
    const fs::path before = fs::current_path();
    std::ofstream(root_ / "program" / "notes.txt") << "the program's notes";
    std::ofstream(root_ / "program" / "own.txt") << "the program's";
    fs::create_directories(root_ / "turn");
    std::ofstream(root_ / "turn" / "own.txt") << "the player's";
    fs::current_path(root_ / "turn");

    // The links are made in the current folder, so these calls must follow the move into "turn".
    common::linkIntoWorkFolder(root_ / "program" / "notes.txt");
    common::linkIntoWorkFolder(root_ / "program" / "own.txt");
    common::linkIntoWorkFolder(root_ / "program" / "notes.txt");  // a second start finds it made
    std::string notes, own;
    // Both files are read by bare name, which works only until the test leaves the folder below.
    std::getline(std::ifstream("notes.txt"), notes);
    std::getline(std::ifstream("own.txt"), own);
    fs::current_path(before);
    EXPECT_EQ(notes, "the program's notes");
    EXPECT_EQ(own, "the player's") << "a file of the player's own is never replaced";
}

// --help and --version, by the locale's message language.
struct LocaleCase {
    // A null pointer leaves the variable unset, while "" sets it to an empty text. Both must be
    // passed over: the row with an empty LC_ALL takes its answer from LC_MESSAGES.
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    common::MessageLanguage expected;
};

class MessageLanguage : public ::testing::TestWithParam<LocaleCase> {};

// The order is LC_ALL, LC_MESSAGES, LANG, and the first one with a text decides alone. LC_ALL=C
// with LANG=zh_CN.UTF-8 is therefore English: a later Chinese variable is not looked at.
TEST_P(MessageLanguage, FollowsTheFirstLocaleVariableSet) {
    ScopedEnvironment environment;
    environment.set("LC_ALL", GetParam().lcAll);
    environment.set("LC_MESSAGES", GetParam().lcMessages);
    environment.set("LANG", GetParam().lang);
    EXPECT_EQ(common::messageLanguage(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Locales, MessageLanguage,
    ::testing::Values(LocaleCase{nullptr, nullptr, "zh_CN.UTF-8", common::MessageLanguage::Chinese},
                      LocaleCase{nullptr, nullptr, "zh_TW.UTF-8", common::MessageLanguage::Chinese},
                      LocaleCase{"zh_CN.UTF-8", nullptr, "en_US.UTF-8", common::MessageLanguage::Chinese},
                      LocaleCase{"C", nullptr, "zh_CN.UTF-8", common::MessageLanguage::English},
                      LocaleCase{"", "en_GB.UTF-8", "zh_CN.UTF-8", common::MessageLanguage::English},
                      LocaleCase{nullptr, "zh_CN.GBK", "C", common::MessageLanguage::Chinese},
                      LocaleCase{nullptr, nullptr, "C.UTF-8", common::MessageLanguage::English},
                      LocaleCase{nullptr, nullptr, nullptr, common::MessageLanguage::English}));

constexpr common::ProgramTexts kTexts{"demo", "English help\n", "中文说明\n"};

// Rewinds first, because the writer left the position at the end. It also closes the file, so it
// can be called once for each file; a tmpfile disappears when it is closed.
std::string readAll(std::FILE* file) {
    std::rewind(file);
    std::string text;
    // The int matters: as a char, the byte 0xFF could be taken for EOF, or EOF not be recognised
    // at all.
    for (int c; (c = std::fgetc(file)) != EOF;) text += char(c);
    std::fclose(file);
    return text;
}

// A status is the exit status the program should end with; no value means that it should go on and
// start.
struct Answer {
    std::optional<int> status;
    std::string out, err;
};

// Builds the arguments as main receives them: the program's name first, writable strings, and a
// null pointer at the end. The pointers lead into "program" and the by-value "arguments", so both
// must stay unchanged until the call is done.
Answer answer(std::vector<std::string> arguments) {
    std::vector<char*> argv;
    std::string program = "demo";
    argv.push_back(program.data());
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    Answer result;
    // The closing null pointer is not counted: for --version the list has three entries and the
    // count passed is 2.
    result.status = common::answerInfoOptions(int(argv.size()) - 1, argv.data(), kTexts, out, err);
    result.out = readAll(out);
    result.err = readAll(err);
    return result;
}

class InfoOptions : public ::testing::Test {
protected:
    // Clears the two variables that outrank LANG, so that a test can change the language through
    // LANG alone.
    void SetUp() override {
        environment.set("LC_ALL", nullptr);
        environment.set("LC_MESSAGES", nullptr);
        environment.set("LANG", "en_US.UTF-8");
    }
    ScopedEnvironment environment;
};

TEST_F(InfoOptions, AnswerHelpAndVersionInTheLocalesLanguage) {
    const Answer version = answer({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "demo " + std::string(common::productVersion()) + "\n");
    EXPECT_EQ(answer({"-V"}).out, version.out);
    const Answer help = answer({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out, "Usage: demo [--help] [--version]\nEnglish help\n");
    EXPECT_EQ(help.err, "");
    // The language is looked up at each call, so the next answer already follows the change.
    environment.set("LANG", "zh_CN.UTF-8");
    EXPECT_EQ(answer({"-h"}).out, "用法：demo [--help] [--version]\n中文说明\n");
}

TEST_F(InfoOptions, NoArgumentsLetTheProgramGoOn) {
    const Answer none = answer({});
    // Distinct from status 0, which would tell the program to end successfully, as after --help.
    EXPECT_EQ(none.status, std::nullopt);
    EXPECT_EQ(none.out + none.err, "");
}

// Whatever the programs do not take, the window toolkit's options included, is refused with the
// usage on the error output, where a toolkit would have ignored it silently.
TEST_F(InfoOptions, AnythingElseGivesTheUsageAndStatusTwo) {
    struct Case {
        std::vector<std::string> arguments;
        std::string err;
    };
    // The first argument that is not known decides. "-platform xcb" names only "-platform", and a
    // --help after "--bogus" does not rescue the call. "--helpful" shows that the beginning of a
    // word is not enough, and an empty argument is refused too, not skipped.
    const Case cases[] = {
        {{"--helpful"}, "demo: unknown option '--helpful'\nUsage: demo [--help] [--version]\n"},
        {{"-platform", "xcb"}, "demo: unknown option '-platform'\nUsage: demo [--help] [--version]\n"},
        {{"picture.bmp"}, "demo: unknown option 'picture.bmp'\nUsage: demo [--help] [--version]\n"},
        {{"--bogus", "--help"}, "demo: unknown option '--bogus'\nUsage: demo [--help] [--version]\n"},
        {{""}, "demo: unknown option ''\nUsage: demo [--help] [--version]\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.front());
        const Answer refused = answer(c.arguments);
        EXPECT_EQ(refused.status, 2);
        EXPECT_EQ(refused.out, "");
        EXPECT_EQ(refused.err, c.err);
    }
    environment.set("LANG", "zh_CN.UTF-8");
    EXPECT_EQ(answer({"-x"}).err, "demo：未知的选项“-x”\n用法：demo [--help] [--version]\n");
}

}  // namespace
