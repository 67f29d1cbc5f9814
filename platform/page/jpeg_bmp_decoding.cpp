// JPEG and BMP go through the shared readers of common/, which refuse a size beyond the limits
// from the header, before they allocate.
#include "common/bmp.h"
#include "common/error.h"
#include "common/jpeg.h"
#include "page/picture_formats.h"

namespace platform::page {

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
