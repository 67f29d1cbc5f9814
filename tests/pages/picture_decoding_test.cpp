#include <gtest/gtest.h>

#include <span>

#include "common/jpeg.h"
#include "page/picture_decoding.h"
#include "tests/support/test_pictures.h"

namespace {

using platform::page::decodePicture;

std::span<const std::uint8_t> bytesOf(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

struct LosslessCase {
    const char* name;
    std::string (*encode)(const common::Picture&);
};

class LosslessDecoding : public testing::TestWithParam<LosslessCase> {};

TEST_P(LosslessDecoding, GivesTheSourcePixels) {
    common::Picture source = testpictures::samplePicture(13, 9);
    auto decoded = decodePicture(bytesOf(GetParam().encode(source)));
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(*decoded, source);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, LosslessDecoding,
    testing::Values(LosslessCase{"png", testpictures::encodePng},
                    LosslessCase{"gif", [](const common::Picture& p) { return testpictures::encodeGif(p); }},
                    LosslessCase{"interlacedGif", [](const common::Picture& p) { return testpictures::encodeGif(p, true); }},
                    LosslessCase{"webp", testpictures::encodeWebpLossless},
                    LosslessCase{"bmp", testpictures::encodeBmp}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PictureDecoding, JpegIsDecodedByTheSharedReaderCloseToTheSource) {
    // Flat colour: what JPEG keeps within a step or two.
    common::Picture source(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) source.setPixel(x, y, 0x2040C0);
    std::string file = testpictures::encodeJpeg(source, 100);
    auto decoded = decodePicture(bytesOf(file));
    ASSERT_TRUE(decoded.has_value());
    common::Picture reference;
    ASSERT_TRUE(common::decodeJpeg(bytesOf(file), reference));
    EXPECT_EQ(*decoded, reference);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            for (int shift : {0, 8, 16})
                EXPECT_NEAR(int((decoded->pixel(x, y) >> shift) & 0xFF), int((source.pixel(x, y) >> shift) & 0xFF), 3);
}

TEST(PictureDecoding, BrokenAndUnknownBytesAreNoPicture) {
    std::string png = testpictures::encodePng(testpictures::samplePicture());
    std::string gif = testpictures::encodeGif(testpictures::samplePicture());
    for (const std::string& bytes : {std::string(), std::string("not a picture at all"), png.substr(0, png.size() / 2),
                                     gif.substr(0, 20), std::string("\xff\xd8\xff\xe0", 4), std::string("RIFF\0\0\0\0WEBP", 12),
                                     std::string("BM")})
        EXPECT_FALSE(decodePicture(bytesOf(bytes)).has_value()) << bytes.size() << " bytes";
}

TEST(PictureDecoding, AbsurdSizesAreRefusedFromTheHeader) {
    // These would need tens of gigabytes; the header alone is enough to say no.
    EXPECT_FALSE(decodePicture(bytesOf(testpictures::pngClaiming(100000, 100000))).has_value());
    EXPECT_FALSE(decodePicture(bytesOf(testpictures::pngClaiming(16385, 1))).has_value());
    EXPECT_FALSE(decodePicture(bytesOf(testpictures::gifClaiming(65535, 65535))).has_value());
    EXPECT_FALSE(decodePicture(bytesOf(testpictures::gifClaiming(20000, 1))).has_value());
}

TEST(PictureDecoding, HeadersTellTheSizeThatDecodingMakes) {
    const common::Picture source = testpictures::samplePicture(13, 9);
    std::string gifWithoutScreen = testpictures::encodeGif(source);
    gifWithoutScreen.replace(6, 4, 4, '\0');  // no logical screen: the frame gives the size
    const std::string files[] = {testpictures::encodePng(source),  testpictures::encodeGif(source),
                                 testpictures::encodeGif(source, true), gifWithoutScreen,
                                 testpictures::encodeWebpLossless(source), testpictures::encodeBmp(source),
                                 testpictures::encodeJpeg(source)};
    for (const std::string& file : files) {
        SCOPED_TRACE(file.substr(0, 4));
        auto size = platform::page::pictureSize(bytesOf(file));
        ASSERT_TRUE(size.has_value());
        EXPECT_EQ(size->width, 13);
        EXPECT_EQ(size->height, 9);
        auto decoded = decodePicture(bytesOf(file));
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(decoded->width(), 13);
        EXPECT_EQ(decoded->height(), 9);
    }
    for (const std::string& bytes : {std::string("not a picture"), std::string("\x89PNG\r\n\x1a\n", 8), std::string("GIF89a")})
        EXPECT_FALSE(platform::page::pictureSize(bytesOf(bytes)).has_value());
}

TEST(PictureDecoding, SizeLimits) {
    using platform::page::acceptablePictureSize;
    EXPECT_TRUE(acceptablePictureSize(1, 1));
    EXPECT_TRUE(acceptablePictureSize(16384, 4096));
    EXPECT_FALSE(acceptablePictureSize(16384, 16384));  // over 64 M pixels
    EXPECT_FALSE(acceptablePictureSize(16385, 1));
    EXPECT_FALSE(acceptablePictureSize(0, 10));
    EXPECT_FALSE(acceptablePictureSize(10, -1));
}

}  // namespace
