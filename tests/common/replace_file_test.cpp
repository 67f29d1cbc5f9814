// Files replaced whole: a reader sees the old content or the whole new one; the new file has the
// access asked for from its first byte, whatever the umask, and the umask is never touched; a
// write cut short leaves the earlier file as it was and nothing beside it, even when the process
// dies of it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "common/replace_file.h"

namespace {

namespace fs = std::filesystem;
using common::FileAccess;

class ReplaceFile : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("replace_file_" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    static std::string contents(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    static mode_t modeOf(const fs::path& path) {
        struct stat status {};
        return ::stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
    }
    fs::path folder;
};

TEST_F(ReplaceFile, ReplacesTheWholeFileAndLeavesNothingElse) {
    const fs::path path = folder / "timu.bmp";
    std::ofstream(path) << "an older and longer picture";
    const std::vector<std::uint8_t> bytes{'B', 'M', 1, 2, 3};
    ASSERT_TRUE(common::replaceFile(path.string(), bytes, FileAccess::Shared));
    EXPECT_EQ(contents(path), std::string("BM\x01\x02\x03", 5));
    ASSERT_TRUE(common::replaceFile(path.string(), std::span<const std::uint8_t>(), FileAccess::Shared));
    EXPECT_EQ(fs::file_size(path), 0u) << "an empty capture gives an empty file";
    EXPECT_EQ(entries(), std::vector<std::string>{"timu.bmp"});
}

TEST_F(ReplaceFile, TheFileHasTheAccessAskedForWhateverTheUmaskAndTheUmaskStays) {
    struct Case {
        FileAccess access;
        mode_t umask;
        mode_t earlier;  // 0: no earlier file
        mode_t expected;
    };
    const Case cases[] = {
        {FileAccess::OwnerOnly, 0, 0, 0600},
        {FileAccess::OwnerOnly, 0, 0644, 0600},  // an earlier file others could read
        {FileAccess::OwnerOnly, 022, 0666, 0600},
        {FileAccess::Shared, 022, 0, 0644},
        {FileAccess::Shared, 077, 0644, 0600},
        {FileAccess::Shared, 0, 0600, 0666},
    };
    const mode_t saved = ::umask(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "umask " << std::oct << c.umask << ", earlier " << c.earlier);
        const fs::path path = folder / "settings.ini";
        fs::remove(path);
        if (c.earlier) {
            std::ofstream(path) << "line_mode = 0\n";
            ::chmod(path.c_str(), c.earlier);
        }
        ::umask(c.umask);
        ASSERT_TRUE(common::replaceFile(path.string(), std::string_view("mail_password = secret\n"), c.access));
        EXPECT_EQ(modeOf(path), c.expected);
        EXPECT_EQ(::umask(c.umask), c.umask);
        EXPECT_EQ(contents(path), "mail_password = secret\n");
    }
    ::umask(saved);
}

// The umask belongs to the whole process: another thread's new file made while a file is being
// replaced gets the permissions the umask gives, every time.
TEST_F(ReplaceFile, FilesOfOtherThreadsKeepTheUmasksPermissions) {
    const mode_t saved = ::umask(077);
    std::atomic<bool> done{false};
    int widened = 0;
    std::thread other([&] {
        const std::string path = (folder / "other thread's file").string();
        while (!done.load()) {
            const int fd = ::open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY, 0666);
            if (fd < 0) continue;
            struct stat status {};
            if (::fstat(fd, &status) == 0 && (status.st_mode & 077) != 0) ++widened;
            ::close(fd);
            ::unlink(path.c_str());
        }
    });
    const std::vector<std::uint8_t> bytes(64, 'x');
    for (int i = 0; i < 3000; ++i) ASSERT_TRUE(common::replaceFile((folder / "timu.bmp").string(), bytes, FileAccess::Shared));
    done = true;
    other.join();
    ::umask(saved);
    EXPECT_EQ(widened, 0) << "files of another thread were made while the umask was off";
}

TEST_F(ReplaceFile, WhatCannotBeReplacedStaysAndNoTemporaryFileRemains) {
    const fs::path path = folder / "timu.bmp";
    fs::create_directories(path / "inside");  // a folder by that name
    std::string why;
    EXPECT_FALSE(common::replaceFile(path.string(), std::vector<std::uint8_t>(10, 7), FileAccess::Shared, &why));
    EXPECT_NE(why.find("timu.bmp"), std::string::npos) << why;
    EXPECT_TRUE(fs::is_directory(path / "inside"));
    EXPECT_EQ(entries(), std::vector<std::string>{"timu.bmp"});
}

TEST_F(ReplaceFile, AMissingFolderIsAnError) {
    std::string why;
    EXPECT_FALSE(common::replaceFile((folder / "gone" / "timu.bmp").string(), std::span<const std::uint8_t>(),
                                     FileAccess::Shared, &why));
    EXPECT_FALSE(why.empty());
}

// A file size limit cuts the write short: a process that ignores SIGXFSZ is told, one that does
// not dies of it. Either way the earlier file is whole and alone.
TEST_F(ReplaceFile, AWriteCutShortLeavesTheEarlierFileAloneEvenWhenTheProcessDies) {
    struct Case {
        const char* name;
        bool signalIgnored;
    };
    const std::string earlier = "mail_password = earlier\n";
    for (const Case& c : {Case{"the failure reported", true}, Case{"the process killed", false}}) {
        SCOPED_TRACE(c.name);
        const fs::path path = folder / "settings.ini";
        std::ofstream(path) << earlier;
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::signal(SIGXFSZ, c.signalIgnored ? SIG_IGN : SIG_DFL);
            const rlimit noCore{0, 0};
            ::setrlimit(RLIMIT_CORE, &noCore);
            const rlimit limit{40, 40};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            const std::string text = "mail_password = a new secret\n" + std::string(4096, ';') + "\n";
            _exit(common::replaceFile(path.string(), text, FileAccess::OwnerOnly) ? 0 : 1);
        }
        ASSERT_GT(pid, 0);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        if (c.signalIgnored) {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "status " << status;
        } else {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "status " << status;
        }
        EXPECT_EQ(contents(path), earlier);
        EXPECT_EQ(entries(), std::vector<std::string>{"settings.ini"});
    }
}

}  // namespace
