#include "page/picture_decoding.h"

#include <cstring>

#include "page/picture_formats.h"

namespace platform::page {
namespace {
// The length comes from strlen, so magic must not contain a zero byte. Too few bytes count as no
// match.
bool startsWith(std::span<const std::uint8_t> bytes, const char* magic, std::size_t offset = 0) {
    std::size_t n = std::strlen(magic);
    return bytes.size() >= offset + n && std::memcmp(bytes.data() + offset, magic, n) == 0;
}
}  // namespace

bool acceptablePictureSize(std::int64_t width, std::int64_t height) {
    return width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
           width * height <= kMaxPicturePixels;
}

std::optional<common::Picture> decodePicture(std::span<const std::uint8_t> bytes) {
    // The bytes tell the format, whatever the server called it.
    if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) return decodeJpegPicture(bytes);
    if (startsWith(bytes, "\x89PNG\r\n\x1a\n")) return decodePng(bytes);
    if (startsWith(bytes, "GIF87a") || startsWith(bytes, "GIF89a")) return decodeGif(bytes);
    if (startsWith(bytes, "RIFF") && startsWith(bytes, "WEBP", 8)) return decodeWebp(bytes);
    if (startsWith(bytes, "BM")) return decodeBmpPicture(bytes);
    return std::nullopt;
}

}  // namespace platform::page
