#include <webp/decode.h>

#include "page/picture_formats.h"

namespace platform::page {

std::optional<PictureSize> webpSize(std::span<const std::uint8_t> bytes) {
    int width = 0, height = 0;
    if (!WebPGetInfo(bytes.data(), bytes.size(), &width, &height)) return std::nullopt;
    return PictureSize{width, height};
}

std::optional<common::Picture> decodeWebp(std::span<const std::uint8_t> bytes, const common::PictureLimits& limits) {
    int width = 0, height = 0;
    if (!WebPGetInfo(bytes.data(), bytes.size(), &width, &height)) return std::nullopt;
    if (width <= 0 || height <= 0 || !limits.fits(width, height)) return std::nullopt;
    std::uint8_t* rgba = WebPDecodeRGBA(bytes.data(), bytes.size(), &width, &height);
    if (!rgba) return std::nullopt;
    common::Picture picture(width, height);
    const std::uint8_t* p = rgba;
    for (int y = 0; y < height; ++y) {
        common::Colour* row = picture.row(y);
        for (int x = 0; x < width; ++x, p += 4) row[x] = common::overWhite(p[0], p[1], p[2], p[3]);
    }
    WebPFree(rgba);
    return picture;
}

}  // namespace platform::page
