// LoadPicture: the suffix decides, failures leave the picture as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "common/bmp.h"
#include "common/error.h"
#include "drawtool/preparation/preparation.h"
#include "tests/support/test_pictures.h"

using common::Picture;
using drawtool::DrawToolState;

namespace {

// A w x h JPEG of grey 200.
std::vector<std::uint8_t> encodeJpeg(int w, int h) {
    Picture grey(w, h);
    // 0xC8 is 200 in all three channels, the grey the tests look for after decoding. The cast
    // comes before the multiplication, so the pixel count is computed in size_t and not in int.
    std::fill(grey.data(), grey.data() + static_cast<std::size_t>(w) * h, common::Colour{0xC8C8C8});
    const std::string bytes = testpictures::encodeJpeg(grey);
    return {bytes.begin(), bytes.end()};
}

// Each test gets a folder of its own, a state whose log lines are collected, and a small picture
// to compare with after a load that must change nothing.
class LoadPicture : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's folder.
        // Within one process the tests run in turn, and TearDown empties the place for the next.
        dir = std::filesystem::temp_directory_path() / ("zorvex_load_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        // The callback holds a pointer to the fixture. That is sound because state is a member of
        // the same object and goes away together with log.
        state.log = [this](const std::string& line) { log.push_back(line); };
        original = Picture(2, 2);
        // One coloured pixel, so a blank picture of the same size would not pass for the original.
        original.setPixel(1, 0, 0x123456);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::string file(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        const std::string path = (dir / name).string();
        // The stream is a temporary: it is flushed and closed at the end of this statement, so the
        // file is complete before the path is returned.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    std::filesystem::path dir;
    DrawToolState state;
    std::vector<std::string> log;
    Picture original;
};

TEST_F(LoadPicture, EmptyPathDoesNothing) {
    // picturePath is left as the fixture made it; no test before this one can have set it, since
    // gtest builds a new fixture for each test.
    Picture p = original;
    drawtool::LoadPicture(state, p);
    EXPECT_EQ(p, original);
    EXPECT_TRUE(log.empty());
}

TEST_F(LoadPicture, SuffixTable) {
    const auto jpeg = encodeJpeg(5, 4);
    Picture bmpPicture(3, 1);
    bmpPicture.setPixel(0, 0, 0);
    const auto bmp = common::writeBmp(bmpPicture);
    struct Case {
        std::string name;
        const std::vector<std::uint8_t>* bytes;
        // 0 can serve as the flag because no case loads a picture of zero width. The real widths,
        // 5 and 3, differ from the original's 2, so the width tells which picture ended up in p.
        int width;         // of the loaded picture; 0: unchanged
        const char* logLine;  // nullptr: nothing logged
    };
    // The contents are valid JPEG data even in the refused .jpeg and .png cases, so only the name
    // can be the reason for the refusal. In the last case the name is accepted and the contents
    // fail.
    const Case cases[] = {
        {"a.jpg", &jpeg, 5, nullptr},
        {"A.JPG", &jpeg, 5, nullptr},
        {"b.Jpg", &jpeg, 5, nullptr},
        {"c.jpeg", &jpeg, 0, "仅支持bmp和jpg格式"},
        {"d.png", &jpeg, 0, "仅支持bmp和jpg格式"},
        {"e.bmp", &bmp, 3, nullptr},
        {"F.BMP", &bmp, 3, nullptr},
        {"jpg", &jpeg, 0, "仅支持bmp和jpg格式"},   // shorter than four characters: the whole text
        {"图.jpg", &jpeg, 5, nullptr},
        {"g.jpg", &bmp, 0, "jpg转换格式失败"},       // a BMP named .jpg
    };
    for (const Case& c : cases) {
        // The state and its log are shared by all cases; without this a line from one case would
        // count against the next.
        log.clear();
        state.picturePath = file(c.name, *c.bytes);
        if (c.name == "jpg") state.picturePath = c.name;  // relative: the working folder (no such file)
        Picture p = original;
        drawtool::LoadPicture(state, p);
        if (c.width) {
            EXPECT_EQ(p.width(), c.width) << c.name;
        } else {
            EXPECT_EQ(p, original) << c.name;
        }
        if (c.logLine) {
            // Comparing the whole log also catches a second line, not just a wrong one.
            EXPECT_EQ(log, std::vector<std::string>{c.logLine}) << c.name;
        } else {
            EXPECT_TRUE(log.empty()) << c.name;
        }
    }
}

TEST_F(LoadPicture, JpegIsDecodedAtFullSize) {
    // Neither 70 nor 33 is a multiple of 8, the JPEG block size, so a size rounded to whole blocks
    // would show.
    state.picturePath = file("x.jpg", encodeJpeg(70, 33));
    Picture p = original;
    drawtool::LoadPicture(state, p);
    EXPECT_EQ(p.width(), 70);
    EXPECT_EQ(p.height(), 33);
    const common::Colour c = p.pixel(10, 10);
    // JPEG is lossy, hence the tolerance of 2. The low byte is the red channel, and in a grey
    // picture it stands for all three.
    EXPECT_NEAR(static_cast<int>(c & 0xFF), 200, 2);
}

TEST_F(LoadPicture, TruncatedJpegIsAFailedConversionNotABlackArea) {
    // A checkerboard of cells 4 wide and 3 high puts detail everywhere, so the last quarter of the
    // file carries picture data that the cut really takes away.
    Picture busy(300, 200);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x) busy.setPixel(x, y, ((x / 4 + y / 3) % 2) ? 0x101010 : 0xF0F0F0);
    const std::string whole = testpictures::encodeJpeg(busy);
    const std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + static_cast<long>(whole.size() * 3 / 4));
    state.picturePath = file("cut.jpg", cut);
    Picture p = original;
    drawtool::LoadPicture(state, p);
    EXPECT_EQ(p, original);
    EXPECT_EQ(log, std::vector<std::string>{"jpg转换格式失败"});
}

TEST_F(LoadPicture, MissingJpegLogs) {
    state.picturePath = (dir / "missing.jpg").string();
    // A missing JPEG is reported like a broken one, through the log and without an exception; the
    // BMP cases below throw instead.
    Picture p = original;
    drawtool::LoadPicture(state, p);
    EXPECT_EQ(p, original);
    EXPECT_EQ(log, std::vector<std::string>{"jpg转换格式失败"});
}

TEST_F(LoadPicture, BadOrMissingBmpThrowsAndKeepsThePicture) {
    // The second file exists but holds JPEG bytes, so both a missing file and wrong contents must
    // end in the same error text.
    for (const std::string& path : {(dir / "missing.bmp").string(), file("bad.bmp", encodeJpeg(4, 4))}) {
        state.picturePath = path;
        Picture p = original;
        try {
            drawtool::LoadPicture(state, p);
            // Reached only if nothing was thrown. It records the failure without leaving the test,
            // so the picture is still compared and the other path still tried.
            ADD_FAILURE() << path;
        } catch (const common::Error& e) {
            EXPECT_STREQ(e.what(), "Bitmap image is not valid");
        }
        EXPECT_EQ(p, original);
    }
    EXPECT_TRUE(log.empty());
}

TEST_F(LoadPicture, AFolderWhereThePictureShouldBeIsSaidToBeAFolder) {
    // One name for each accepted suffix, the second in capitals and with a non-ASCII character:
    // the folder error must be the same for both formats, although a bad JPEG is otherwise only
    // logged.
    for (const std::string name : {"timu.bmp", "图.JPG"}) {
        std::filesystem::create_directories(dir / name);
        state.picturePath = (dir / name).string();
        Picture p = original;
        try {
            drawtool::LoadPicture(state, p);
            ADD_FAILURE() << name;
        } catch (const common::Error& e) {
            EXPECT_EQ(std::string(e.what()), "“" + state.picturePath + "”是一个文件夹，不是图片文件");
        }
        EXPECT_EQ(p, original) << name;
    }
    EXPECT_TRUE(log.empty());
}

}  // namespace
