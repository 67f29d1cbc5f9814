// Which browser 生成字库 may run: a program file that nobody but root or the player can change,
// in folders alike, found in the install folders or PATH; the game window's own process only
// chooses among those. The files are made in a folder below the build's, whose folders up to /
// must themselves be the player's or root's and writable by nobody else. Files of another user
// are made by chown, which needs root; without it those cases are left out.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "console/question_reading/dictionary_browser.h"

namespace console::question_reading {
namespace {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;

class DictionaryBrowser : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::current_path() / ("dictionary_browser_" + std::to_string(::getpid()));
        fs::remove_all(root_);
        folder(root_, 0755u);
        std::string why;
        ASSERT_TRUE(trustedProgram(program(root_ / "probe", 0755), &why))
            << "the build folder must be writable only by its owner: " << why;
        fs::remove(root_ / "probe");
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    static fs::path folder(const fs::path& path, unsigned mode) {
        fs::create_directories(path);
        ::chmod(path.c_str(), mode);
        return path;
    }
    static fs::path program(const fs::path& path, unsigned mode) {
        std::ofstream(path) << "#!/bin/sh\nexit 0\n";
        ::chmod(path.c_str(), mode);
        return path;
    }
    static bool giveTo(const fs::path& path, uid_t user) { return ::chown(path.c_str(), user, user) == 0; }

    fs::path root_;
};

TEST_F(DictionaryBrowser, OnlyAProgramNobodyElseCanChangeIsTrusted) {
    struct Case {
        const char* name;
        std::function<fs::path(const fs::path& at)> make;  // the program file to ask about
        bool trusted;
        const char* why;  // a part of the reason when not
        bool needsRoot = false;
    };
    const Case cases[] = {
        {"OursAndWritableByUsAlone", [](const fs::path& at) { return program(at / "chromium", 0755); }, true, ""},
        {"ALinkToOne",
         [](const fs::path& at) {
             fs::create_symlink(program(at / "chrome", 0755), at / "chromium");
             return at / "chromium";
         },
         true, ""},
        {"WritableByItsGroup", [](const fs::path& at) { return program(at / "chromium", 0775); }, false,
         "may be changed by other users"},
        {"WritableByAnyone", [](const fs::path& at) { return program(at / "chromium", 0757); }, false,
         "may be changed by other users"},
        {"NotRunnable", [](const fs::path& at) { return program(at / "chromium", 0644); }, false, "cannot be run"},
        {"AFolder", [](const fs::path& at) { return folder(at / "chromium", 0755u); }, false, "is not a program file"},
        {"Missing", [](const fs::path& at) { return at / "chromium"; }, false, "cannot be found"},
        {"ADanglingLink",
         [](const fs::path& at) {
             fs::create_symlink(at / "gone", at / "chromium");
             return at / "chromium";
         },
         false, "cannot be found"},
        {"InAFolderAnyoneCanWrite",
         [](const fs::path& at) { return program(folder(at / "open", 0777u) / "chromium", 0755); }, false,
         "may be changed by other users"},
        {"InAStickyFolderLikeTmp",
         [](const fs::path& at) { return program(folder(at / "tmp", 01777u) / "chromium", 0755); }, false,
         "may be changed by other users"},
        {"BelowAFolderAnyoneCanWrite",
         [](const fs::path& at) { return program(folder(folder(at / "open", 0777u) / "bin", 0755u) / "chromium", 0755); },
         false, "may be changed by other users"},
        {"ALinkIntoAFolderAnyoneCanWrite",
         [](const fs::path& at) {
             fs::create_symlink(program(folder(at / "open", 0777u) / "chrome", 0755), at / "chromium");
             return at / "chromium";
         },
         false, "may be changed by other users"},
        {"AnotherUsers",
         [](const fs::path& at) {
             const fs::path file = program(at / "chromium", 0755);
             giveTo(file, kNobody);
             return file;
         },
         false, "belongs to another user", true},
        {"InAnotherUsersFolder",
         [](const fs::path& at) {
             const fs::path place = folder(at / "theirs", 0755u);
             giveTo(place, kNobody);
             return program(place / "chromium", 0755);
         },
         false, "belongs to another user", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsRoot && ::geteuid() != 0) continue;
        const fs::path at = folder(root_ / c.name, 0755u);
        const fs::path file = c.make(at);
        std::string why;
        const std::optional<fs::path> trusted = trustedProgram(file, &why);
        EXPECT_EQ(trusted.has_value(), c.trusted) << why;
        if (trusted) EXPECT_EQ(*trusted, fs::canonical(file)) << "the file itself, after links";
        if (!c.trusted) EXPECT_NE(why.find(c.why), std::string::npos) << why;
    }
}

TEST_F(DictionaryBrowser, InstalledBrowsersAreTheTrustedOnesInSearchOrderEachOnce) {
    const fs::path system = folder(root_ / "system", 0755u);
    const fs::path chromium = program(system / "chromium", 0755);
    fs::create_symlink(chromium, system / "chromium-browser");  // the same file again
    program(system / "firefox", 0755);                           // no browser of the family
    const fs::path open = folder(root_ / "open", 0777u);
    program(open / "chrome", 0755);
    const fs::path local = folder(root_ / "local", 0755u);
    const fs::path chrome = program(local / "google-chrome", 0755);

    const InstalledBrowsers found = findInstalledBrowsers({root_ / "missing", system, open, local});
    EXPECT_EQ(found.programs, (std::vector<std::string>{fs::canonical(chromium).string(), fs::canonical(chrome).string()}));
    ASSERT_EQ(found.refused.size(), 1u);
    EXPECT_EQ(found.refused[0].rfind((open / "chrome").string() + ": ", 0), 0u) << found.refused[0];
}

TEST_F(DictionaryBrowser, SearchedAreTheInstallFoldersThenPathsAbsoluteFolders) {
    const char* before = std::getenv("PATH");
    const std::string kept = before ? before : "";
    ::setenv("PATH", "/opt/a::relative:./here:/opt/b", 1);
    const std::vector<fs::path> folders = browserSearchFolders();
    if (before)
        ::setenv("PATH", kept.c_str(), 1);
    else
        ::unsetenv("PATH");
    std::vector<fs::path> expected(std::begin(kBrowserFolders), std::end(kBrowserFolders));
    expected.insert(expected.end(), {"/opt/a", "/opt/b"});
    EXPECT_EQ(folders, expected);
}

TEST(DictionaryBrowserChoice, TheWindowsOwnBrowserWhenInstalledElseTheFirst) {
    const std::vector<std::string> installed{"/usr/lib/chromium/chromium", "/opt/google/chrome/chrome"};
    struct Case {
        const char* name;
        std::vector<std::string> installed;
        WindowsBrowser window;
        std::string chosen;
    };
    const Case cases[] = {
        {"WindowTellsNothing", installed, {}, "/usr/lib/chromium/chromium"},
        {"WindowsOwnIsInstalled", installed, {true, "/opt/google/chrome/chrome"}, "/opt/google/chrome/chrome"},
        {"WindowsOwnIsNotInstalled", installed, {true, "/tmp/x/chromium"}, "/usr/lib/chromium/chromium"},
        {"UnknownProgramNamedByANonOwnWindow", installed, {false, "/opt/google/chrome/chrome"}, "/usr/lib/chromium/chromium"},
        {"NoneInstalled", {}, {true, "/tmp/x/chromium"}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(chooseBrowser(c.installed, c.window), c.chosen) << c.name;
}

}  // namespace
}  // namespace console::question_reading
