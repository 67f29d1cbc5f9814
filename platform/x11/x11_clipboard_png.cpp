// Pictures that other programs offer only as image/png.
#include <png.h>

#include <vector>

#include "x11/x11_clipboard.h"

namespace platform::x11 {

// Decodes PNG bytes in memory through libpng's simplified API: the header gives the size, and only
// once that is checked are the pixels allocated and decoded; unreadable or oversized input gives
// nullopt.
std::optional<common::Picture> decodePng(std::string_view bytes) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return std::nullopt;
    // A clipboard picture has no transparency: what is see-through shows white.
    constexpr std::uint64_t kMostPixels = 1u << 28;
    // Widened before multiplying: 65536 x 65536 would wrap to 0 in 32 bits and pass the limit.
    if (image.width == 0 || image.height == 0 ||
        static_cast<std::uint64_t>(image.width) * image.height > kMostPixels) {
        png_image_free(&image);
        return std::nullopt;
    }
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
    png_color white{255, 255, 255};
    // Stride 0 means rows packed without padding, so p below can run straight from one row into
    // the next.
    if (!png_image_finish_read(&image, &white, rgb.data(), 0, nullptr)) {
        png_image_free(&image);
        return std::nullopt;
    }
    common::Picture picture(static_cast<int>(image.width), static_cast<int>(image.height));
    const png_byte* p = rgb.data();
    for (int y = 0; y < picture.height(); ++y) {
        common::Colour* row = picture.row(y);
        // Red goes in the lowest byte: 255, 128, 0 becomes 0x0080FF.
        for (int x = 0; x < picture.width(); ++x, p += 3)
            row[x] = p[0] | (static_cast<common::Colour>(p[1]) << 8) | (static_cast<common::Colour>(p[2]) << 16);
    }
    return picture;
}

}  // namespace platform::x11
