// JPEG and BMP go through the shared readers of common/, after their headers have been read
// here for the size, so that an absurd size is refused before the reader allocates.
#include "common/bmp.h"
#include "common/error.h"
#include "common/jpeg.h"
#include "page/picture_decoding.h"
#include "page/picture_formats.h"

namespace platform::page {
namespace {

unsigned be16(const std::uint8_t* p) { return (p[0] << 8) | p[1]; }
std::uint32_t le32(const std::uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24);
}

// The size in the first frame header, walking the marker segments.
bool jpegSize(std::span<const std::uint8_t> b, std::int64_t& width, std::int64_t& height) {
    std::size_t i = 2;
    while (i + 1 < b.size()) {
        if (b[i] != 0xFF) return false;
        std::uint8_t marker = b[i + 1];
        if (marker == 0xFF) {  // fill byte
            ++i;
            continue;
        }
        i += 2;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length
        if (marker == 0xD9 || marker == 0xDA || i + 2 > b.size()) return false;
        unsigned length = be16(&b[i]);
        if (length < 2) return false;
        bool frameHeader = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frameHeader) {
            if (i + 7 > b.size()) return false;
            height = be16(&b[i + 3]);
            width = be16(&b[i + 5]);
            return true;
        }
        i += length;
    }
    return false;
}

}  // namespace

std::optional<common::Picture> decodeJpegPicture(std::span<const std::uint8_t> bytes) {
    std::int64_t width = 0, height = 0;
    if (!jpegSize(bytes, width, height) || !acceptablePictureSize(width, height)) return std::nullopt;
    common::Picture picture;
    if (!common::decodeJpeg(bytes, picture) || picture.empty()) return std::nullopt;
    return picture;
}

std::optional<common::Picture> decodeBmpPicture(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 26) return std::nullopt;
    std::int64_t width, height;
    if (le32(&bytes[14]) == 12) {
        width = bytes[18] | (bytes[19] << 8);
        height = bytes[20] | (bytes[21] << 8);
    } else {
        width = static_cast<std::int32_t>(le32(&bytes[18]));
        height = static_cast<std::int32_t>(le32(&bytes[22]));
        if (height < 0) height = -height;
    }
    if (!acceptablePictureSize(width, height)) return std::nullopt;
    try {
        common::Picture picture = common::readBmp(bytes);
        if (picture.empty()) return std::nullopt;
        return picture;
    } catch (const common::Error&) {
        return std::nullopt;
    }
}

}  // namespace platform::page
