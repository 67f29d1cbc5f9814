/*
 * Encodes small pictures in memory, passes the bytes to decodePicture and compares the result with
 * the source: exactly for the lossless formats, within a tolerance for JPEG. Damaged input and
 * oversized headers must give an empty optional, and the size rule behind such refusals is also
 * checked directly through acceptablePictureSize.
 */
#include <gtest/gtest.h>

#include <span>

#include "common/jpeg.h"
#include "page/picture_decoding.h"
#include "tests/support/test_pictures.h"

namespace {

using platform::page::decodePicture;

// The span only views the string's memory, so the string must outlive every use of it. A temporary
// passed within a single call expression lasts until that call has returned.
std::span<const std::uint8_t> bytesOf(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

struct LosslessCase {
    // Plain function pointers carry no default arguments, so an encoder with an optional parameter
    // is wrapped in a captureless lambda.
    const char* name;
    std::string (*encode)(const common::Picture&);
};

class LosslessDecoding : public testing::TestWithParam<LosslessCase> {};

TEST_P(LosslessDecoding, GivesTheSourcePixels) {
    // Nine rows are enough to put pixels in all four GIF interlace passes: rows 0 and 8, then 4,
    // then 2 and 6, then the odd ones.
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
    // Equality with the reference alone would pass if both decodings were wrong in the same way,
    // so each channel is also held to the source: 0x2040C0 has 0xC0 (192) at shift 0, and 189 to
    // 195 passes.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            for (int shift : {0, 8, 16})
                EXPECT_NEAR(int((decoded->pixel(x, y) >> shift) & 0xFF), int((source.pixel(x, y) >> shift) & 0xFF), 3);
}

TEST(PictureDecoding, BrokenAndUnknownBytesAreNoPicture) {
    std::string png = testpictures::encodePng(testpictures::samplePicture());
    std::string gif = testpictures::encodeGif(testpictures::samplePicture());
    // The explicit lengths matter where a literal holds zero bytes: without the 12, the string
    // would stop after "RIFF".
    for (const std::string& bytes : {std::string(), std::string("not a picture at all"), png.substr(0, png.size() / 2),
                                     gif.substr(0, 20), std::string("\xff\xd8\xff\xe0", 4), std::string("RIFF\0\0\0\0WEBP", 12),
                                     std::string("BM")})
        EXPECT_FALSE(decodePicture(bytesOf(bytes)).has_value()) << bytes.size() << " bytes";
}

TEST(PictureDecoding, AbsurdSizesAreRefusedFromTheHeader) {
    // These would need tens of gigabytes; the header alone is enough to say no.
    EXPECT_FALSE(decodePicture(bytesOf(testpictures::pngClaiming(100000, 100000))).has_value());
    // Only 16385 pixels in all, so the refusal comes from the side length and not the area.
    EXPECT_FALSE(decodePicture(bytesOf(testpictures::pngClaiming(16385, 1))).has_value());
    EXPECT_FALSE(decodePicture(bytesOf(testpictures::gifClaiming(65535, 65535))).has_value());
    EXPECT_FALSE(decodePicture(bytesOf(testpictures::gifClaiming(20000, 1))).has_value());
}

TEST(PictureDecoding, SizeLimits) {
    using platform::page::acceptablePictureSize;
    EXPECT_TRUE(acceptablePictureSize(1, 1));
    // Exactly 64 * 1024 * 1024 = 67108864 pixels with the longest allowed side: both limits are
    // inclusive.
    EXPECT_TRUE(acceptablePictureSize(16384, 4096));
    EXPECT_FALSE(acceptablePictureSize(16384, 16384));  // over 64 M pixels
    EXPECT_FALSE(acceptablePictureSize(16385, 1));
    EXPECT_FALSE(acceptablePictureSize(0, 10));
    EXPECT_FALSE(acceptablePictureSize(10, -1));
}

}  // namespace
