/*
 * Decodes a PNG with libpng's simplified API: the header is read first, the size is checked, and
 * only then are the pixels allocated, read as RGBA and combined into opaque colours row by row.
 */
#include <png.h>

#include <vector>

#include "page/picture_decoding.h"
#include "page/picture_formats.h"

namespace platform::page {

std::optional<common::Picture> decodePng(std::span<const std::uint8_t> bytes) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return std::nullopt;
    // This has to precede the allocation below, which takes four bytes per pixel of whatever size
    // the header claims.
    if (!acceptablePictureSize(image.width, image.height)) {
        png_image_free(&image);
        return std::nullopt;
    }
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(image));
    // Stride 0 means tightly packed rows, which the single running pointer below relies on.
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        return std::nullopt;
    }
    const int width = static_cast<int>(image.width), height = static_cast<int>(image.height);
    common::Picture picture(width, height);
    const std::uint8_t* p = rgba.data();
    for (int y = 0; y < height; ++y) {
        common::Colour* row = picture.row(y);
        for (int x = 0; x < width; ++x, p += 4) row[x] = overWhite(p[0], p[1], p[2], p[3]);
    }
    return picture;
}

}  // namespace platform::page
