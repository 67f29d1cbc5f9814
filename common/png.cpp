#include "common/png.h"

#include <png.h>

#include <bit>

namespace common {

bool decodePng(std::span<const std::uint8_t> bytes, Picture& out, const PictureLimits& limits) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (bytes.empty() || !png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return false;
    if (image.width == 0 || image.height == 0 || !limits.fits(image.width, image.height)) {
        png_image_free(&image);
        return false;
    }
    // Decoded straight into the picture's buffer: the bytes red, green, blue, alpha of each pixel
    // are its colour value with the alpha in the top byte, which the pass below replaces.
    image.format = std::endian::native == std::endian::little ? PNG_FORMAT_RGBA : PNG_FORMAT_ABGR;
    Picture decoded(static_cast<int>(image.width), static_cast<int>(image.height));
    if (!png_image_finish_read(&image, nullptr, decoded.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    Colour* pixel = decoded.data();
    Colour* const end = pixel + static_cast<std::size_t>(decoded.width()) * decoded.height();
    for (; pixel != end; ++pixel) {
        const Colour c = *pixel;
        const auto alpha = static_cast<std::uint8_t>(c >> 24);
        *pixel = alpha == 255 ? c & 0xFFFFFF
                              : overWhite(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF, alpha);
    }
    out = std::move(decoded);
    return true;
}

}  // namespace common
