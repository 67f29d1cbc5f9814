#include "page/picture_decoding.h"

#include <cstring>

#include "common/png.h"
#include "page/picture_formats.h"

namespace platform::page {
namespace {
bool startsWith(std::span<const std::uint8_t> bytes, const char* magic, std::size_t offset = 0) {
    std::size_t n = std::strlen(magic);
    return bytes.size() >= offset + n && std::memcmp(bytes.data() + offset, magic, n) == 0;
}
}  // namespace

bool acceptablePictureSize(std::int64_t width, std::int64_t height) {
    return width > 0 && height > 0 && kPagePictureLimits.fits(width, height);
}

std::optional<PictureSize> pictureSize(std::span<const std::uint8_t> bytes) {
    if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) return jpegSize(bytes);
    if (startsWith(bytes, "\x89PNG\r\n\x1a\n")) {
        // The first chunk is the header: width and height, 4 bytes each, big-endian.
        if (bytes.size() < 24 || !startsWith(bytes, "IHDR", 12)) return std::nullopt;
        auto be32 = [&](std::size_t at) {
            return std::int64_t{bytes[at]} << 24 | bytes[at + 1] << 16 | bytes[at + 2] << 8 | bytes[at + 3];
        };
        return PictureSize{be32(16), be32(20)};
    }
    if (startsWith(bytes, "GIF87a") || startsWith(bytes, "GIF89a")) return gifSize(bytes);
    if (startsWith(bytes, "RIFF") && startsWith(bytes, "WEBP", 8)) return webpSize(bytes);
    if (startsWith(bytes, "BM")) return bmpSize(bytes);
    return std::nullopt;
}

std::optional<common::Picture> decodePicture(std::span<const std::uint8_t> bytes, const common::PictureLimits& limits) {
    // The bytes tell the format, whatever the server called it.
    if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) return decodeJpegPicture(bytes, limits);
    if (startsWith(bytes, "\x89PNG\r\n\x1a\n")) {
        common::Picture picture;
        if (!common::decodePng(bytes, picture, limits)) return std::nullopt;
        return picture;
    }
    if (startsWith(bytes, "GIF87a") || startsWith(bytes, "GIF89a")) return decodeGif(bytes, limits);
    if (startsWith(bytes, "RIFF") && startsWith(bytes, "WEBP", 8)) return decodeWebp(bytes, limits);
    if (startsWith(bytes, "BM")) return decodeBmpPicture(bytes, limits);
    return std::nullopt;
}

}  // namespace platform::page
