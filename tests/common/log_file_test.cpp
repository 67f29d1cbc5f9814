// The developers' log: started afresh at each run, never through a link (the truncation would
// cut the link's target), never anything but a regular file, and cut back to its cap.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "common/log_file.h"
#include "tests/common/strange_files.h"

namespace {

namespace fs = std::filesystem;

class LogFile : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("log-file-" + std::to_string(::getpid()));
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }
    static std::string text(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The log's size once the cap has been kept (or 10 s have passed).
    static std::uintmax_t sizeOnceCut(const fs::path& path, std::uintmax_t cap) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        std::error_code error;
        while (fs::file_size(path, error) != cap && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return fs::file_size(path, error);
    }

    fs::path folder_;
};

TEST_F(LogFile, ALinkOrAStrangeFileAtItsPlaceIsRefusedAndLeftAlone) {
    std::ofstream(folder_ / "precious") << "the player's own file\n";
    fs::create_symlink(folder_ / "precious", folder_ / "linked.log");
    fs::create_directory(folder_ / "folder.log");
    ASSERT_TRUE(strange_files::makeFifo(folder_ / "fifo.log"));
    for (const char* name : {"linked.log", "folder.log", "fifo.log"}) {
        SCOPED_TRACE(name);
        std::string why;
        const strange_files::ChildRun run = strange_files::runInChild([&] {
            return common::openCappedLog(folder_ / name, common::kLogFileCap, &why) < 0;
        });
        EXPECT_TRUE(run.finished) << "it waited";
        EXPECT_TRUE(run.passed);
    }
    EXPECT_EQ(text(folder_ / "precious"), "the player's own file\n");
}

TEST_F(LogFile, StartsAfreshInANewFolderAndKeepsTheFirstCapBytes) {
    const fs::path log = folder_ / "state" / "zorvex" / "Pictaro.log";
    fs::create_directories(log.parent_path());
    std::ofstream(log) << "the last run's lines\n";
    constexpr std::uint64_t kCap = 64 * 1024;
    std::string why;
    const int fd = common::openCappedLog(log, kCap, &why);
    ASSERT_GE(fd, 0) << why;
    struct stat status {};
    ASSERT_EQ(::stat(log.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    // This process and a child that was handed the descriptor, as Chromium's helpers are.
    const std::string line(1000, 'x');
    for (int i = 0; i < 40; ++i) ASSERT_EQ(::write(fd, (line + "\n").data(), 1001), 1001);
    const pid_t child = ::fork();
    if (child == 0) {
        for (int i = 0; i < 200; ++i) (void)!::write(fd, (line + "\n").data(), 1001);
        ::_exit(0);
    }
    ::waitpid(child, nullptr, 0);
    ::close(fd);
    EXPECT_EQ(sizeOnceCut(log, kCap), kCap);
    // Later lines are cut too, the run's first ones kept.
    const int again = ::open(log.c_str(), O_WRONLY | O_APPEND);
    ASSERT_GE(again, 0);
    for (int i = 0; i < 10; ++i) ASSERT_EQ(::write(again, (line + "\n").data(), 1001), 1001);
    ::close(again);
    EXPECT_EQ(sizeOnceCut(log, kCap), kCap);
    EXPECT_EQ(text(log).substr(0, 1001), line + "\n") << "the last run's lines are gone";
}

}  // namespace
