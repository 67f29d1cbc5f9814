// JPEG and BMP go through the shared readers of common/, which refuse a size beyond the limits
// from the header, before they allocate; their sizes are read here for the page's budget.
#include "common/bmp.h"
#include "common/error.h"
#include "common/jpeg.h"
#include "page/picture_formats.h"

namespace platform::page {
namespace {

unsigned be16(const std::uint8_t* p) { return (p[0] << 8) | p[1]; }
std::uint32_t le32(const std::uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24);
}

}  // namespace

// The size in the first frame header, walking the marker segments.
std::optional<PictureSize> jpegSize(std::span<const std::uint8_t> b) {
    std::size_t i = 2;
    while (i + 1 < b.size()) {
        if (b[i] != 0xFF) return std::nullopt;
        std::uint8_t marker = b[i + 1];
        if (marker == 0xFF) {  // fill byte
            ++i;
            continue;
        }
        i += 2;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length
        if (marker == 0xD9 || marker == 0xDA || i + 2 > b.size()) return std::nullopt;
        unsigned length = be16(&b[i]);
        if (length < 2) return std::nullopt;
        bool frameHeader = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frameHeader) {
            if (i + 7 > b.size()) return std::nullopt;
            return PictureSize{be16(&b[i + 5]), be16(&b[i + 3])};
        }
        i += length;
    }
    return std::nullopt;
}

std::optional<PictureSize> bmpSize(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 26) return std::nullopt;
    if (le32(&bytes[14]) == 12) return PictureSize{bytes[18] | (bytes[19] << 8), bytes[20] | (bytes[21] << 8)};
    std::int64_t width = static_cast<std::int32_t>(le32(&bytes[18]));
    std::int64_t height = static_cast<std::int32_t>(le32(&bytes[22]));
    return PictureSize{width, height < 0 ? -height : height};
}

std::optional<common::Picture> decodeJpegPicture(std::span<const std::uint8_t> bytes, const common::PictureLimits& limits) {
    common::Picture picture;
    if (!common::decodeJpeg(bytes, picture, limits) || picture.empty()) return std::nullopt;
    return picture;
}

std::optional<common::Picture> decodeBmpPicture(std::span<const std::uint8_t> bytes, const common::PictureLimits& limits) {
    try {
        common::Picture picture = common::readBmp(bytes, limits);
        if (picture.empty()) return std::nullopt;
        return picture;
    } catch (const common::Error&) {
        return std::nullopt;
    }
}

}  // namespace platform::page
