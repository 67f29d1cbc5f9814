// What the programs read from folders a player or another program can write: a FIFO, a link to
// /dev/zero, a folder or a huge sparse file is refused at once, by every reader, without waiting
// and without reading it; a link to a regular file is read.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "common/bmp.h"
#include "common/error.h"
#include "common/jpeg.h"
#include "common/regular_file.h"
#include "common/settings.h"
#include "tests/common/strange_files.h"

namespace {

namespace fs = std::filesystem;

class StrangeFiles : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("strange-files-" + std::to_string(::getpid()));
        fs::create_directories(folder_ / "folder");
        ASSERT_TRUE(strange_files::makeFifo(folder_ / "fifo"));
        fs::create_symlink("/dev/zero", folder_ / "zero");
        // Within the old 4 GiB cap of a BMP, far beyond any picture's.
        ASSERT_TRUE(strange_files::makeSparse(folder_ / "sparse", 3ull << 30));
    }
    void TearDown() override { fs::remove_all(folder_); }
    std::string path(const char* name) const { return (folder_ / name).string(); }

    fs::path folder_;
};

struct Reader {
    const char* name;
    std::function<bool(const std::string&)> refuses;  // true when the file is refused
};

const std::vector<Reader>& readers() {
    static const std::vector<Reader> all = {
        {"readRegularFile", [](const std::string& path) { return !common::readRegularFile(path, 1u << 30).ok(); }},
        {"readBmpFile",
         [](const std::string& path) {
             try {
                 common::readBmpFile(path);
                 return false;
             } catch (const common::Error& error) {
                 return std::string(error.what()) == common::kBitmapNotValid;
             }
         }},
        {"decodeJpegFile",
         [](const std::string& path) {
             common::Picture picture;
             return !common::decodeJpegFile(path, picture);
         }},
        {"Settings::fromFile",
         [](const std::string& path) { return !common::Settings::fromFile(path).value("game_host"); }},
        {"storeSettingInFile",
         [](const std::string& path) {
             std::string why;
             return !common::storeSettingInFile(path, "game_host", "g.example", &why) && !why.empty();
         }},
    };
    return all;
}

TEST_F(StrangeFiles, EveryReaderRefusesThemAtOnceWithoutReadingThem) {
    for (const char* file : {"fifo", "zero", "folder", "sparse"}) {
        for (const Reader& reader : readers()) {
            SCOPED_TRACE(std::string(reader.name) + " on " + file);
            const std::string at = path(file);
            const strange_files::ChildRun run = strange_files::runInChild([&] { return reader.refuses(at); });
            EXPECT_TRUE(run.finished) << "it waited, or read until memory ran out";
            EXPECT_TRUE(run.passed);
            EXPECT_LT(run.largestKiB, 256 * 1024) << "it read the file";
        }
    }
}

TEST_F(StrangeFiles, TheReasonSaysWhatKindOfFileItIs) {
    struct Case {
        const char* file;
        common::RegularFileRead::Failure failure;
        const char* says;
    };
    using Failure = common::RegularFileRead::Failure;
    for (const Case& c : {Case{"fifo", Failure::NotRegular, "a FIFO"}, Case{"zero", Failure::NotRegular, "a device"},
                          Case{"folder", Failure::NotRegular, "a folder"},
                          Case{"sparse", Failure::TooLarge, "3221225472 bytes"},
                          Case{"missing", Failure::Missing, "No such file"}}) {
        SCOPED_TRACE(c.file);
        const common::RegularFileRead read = common::readRegularFile(path(c.file), 1u << 20);
        EXPECT_EQ(read.failure, c.failure);
        EXPECT_NE(read.why.find(path(c.file)), std::string::npos) << read.why;
        EXPECT_NE(read.why.find(c.says), std::string::npos) << read.why;
        EXPECT_TRUE(read.bytes.empty());
    }
}

TEST_F(StrangeFiles, ALinkToARegularFileIsReadUpToTheCap) {
    std::ofstream(path("real")) << "0123456789";
    fs::create_symlink(path("real"), path("link"));
    EXPECT_EQ(common::readRegularFile(path("link"), 10).bytes, "0123456789");
    EXPECT_EQ(common::readRegularFile(path("link"), 9).failure, common::RegularFileRead::Failure::TooLarge);
    std::ofstream(path("empty"));
    EXPECT_TRUE(common::readRegularFile(path("empty"), 0).ok());
}

// The picture cap follows the picture limits: no file within them is larger.
TEST(PictureFileCap, HoldsTheLargestPictureAndRefusesWhatNoPictureNeeds) {
    const common::PictureLimits limits;
    EXPECT_EQ(limits.maxFileBytes(), 4ull * 100'000'000 + (1u << 20));
    EXPECT_GE(limits.maxFileBytes(), 14u + 124 + 1024 + 4ull * limits.maxPixels);
    EXPECT_LT(limits.maxFileBytes(), 3ull << 30);
}

}  // namespace
