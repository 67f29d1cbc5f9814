/*
 * Decodes PNG data held in memory and checks pixels, blending over white and refusal of bad input.
 * Opaque sources come from the shared test pictures, while files with alpha are written here
 * through libpng's simplified interface. Refusals must leave the target picture unchanged.
 */
#include "common/png.h"

#include <gtest/gtest.h>

#include <png.h>

#include <string>
#include <vector>

#include "tests/support/test_pictures.h"

using common::Picture;

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes bytesOf(const std::string& s) { return Bytes(s.begin(), s.end()); }

// An RGBA file written by libpng itself.
Bytes rgbaPng(const std::vector<std::uint8_t>& rgba, int width, int height) {
    png_image image{};
    // The structure has to be zeroed apart from the fields set here; libpng rejects it if the
    // version is not filled in.
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With no output buffer this call only works out the size needed; the second call writes the
    // file and sets size to the bytes used. A row stride of 0 means tightly packed rows.
    png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr);
    Bytes out(size);
    png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr);
    out.resize(size);
    return out;
}

TEST(Png, DecodesTheSourcePixels) {
    const Picture source = testpictures::samplePicture(13, 9);
    Picture decoded;
    ASSERT_TRUE(common::decodePng(bytesOf(testpictures::encodePng(source)), decoded));
    // PNG is lossless, so the comparison is exact.
    EXPECT_EQ(decoded, source);
}

TEST(Png, TransparencyShowsWhite) {
    // Opaque red, see-through black, half-covered blue.
    const Bytes file = rgbaPng({255, 0, 0, 255, 0, 0, 0, 0, 0, 0, 255, 128}, 3, 1);
    Picture decoded;
    ASSERT_TRUE(common::decodePng(file, decoded));
    ASSERT_EQ(decoded.width(), 3);
    EXPECT_EQ(decoded.pixel(0, 0), 0x0000FFu);
    EXPECT_EQ(decoded.pixel(1, 0), common::kWhite);
    EXPECT_EQ(decoded.pixel(2, 0), common::overWhite(0, 0, 255, 128));
    EXPECT_EQ(decoded.pixel(2, 0) >> 24, 0u);
}

TEST(Png, BrokenOrOversizedFilesLeaveThePictureAsItWas) {
    Picture target(2, 2);
    target.setPixel(1, 1, 0x123456);
    const Picture before = target;
    const std::string good = testpictures::encodePng(testpictures::samplePicture(16, 16));
    common::PictureLimits small;
    small.maxPixels = 255;
    // The 40000 by 1 case has few pixels, so it aims at the side limit rather than the pixel
    // count.
    struct Case {
        const char* name;
        Bytes bytes;
        common::PictureLimits limits;
    } cases[] = {
        {"empty", {}, {}},
        {"not a picture", bytesOf("not a picture"), {}},
        {"cut in half", bytesOf(good.substr(0, good.size() / 2)), {}},
        {"absurd size in the header", bytesOf(testpictures::pngClaiming(100000, 100000)), {}},
        {"longer side than allowed", bytesOf(testpictures::pngClaiming(40000, 1)), {}},
        {"more pixels than allowed", bytesOf(good), small},
    };
    // The target is shared by the cases, so it is compared after each one to name the case that
    // changed it.
    for (const Case& c : cases) {
        EXPECT_FALSE(common::decodePng(c.bytes, target, c.limits)) << c.name;
        EXPECT_EQ(target, before) << c.name;
    }
    small.maxPixels = 256;
    EXPECT_TRUE(common::decodePng(bytesOf(good), target, small));
}

}  // namespace
