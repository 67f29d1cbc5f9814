/*
 * Copies a server image row by row: a 32-bit image with 8-bit fields in the usual places only has
 * its bytes reordered, while every other layout goes through XGetPixel and one Channel per colour,
 * which cuts the field out and scales it.
 */
#include "x11/x11_image.h"

#include <X11/Xutil.h>

#include <bit>
#include <cstdint>

namespace platform::x11 {
namespace {

// Where a channel's mask sits, and how wide it is, to scale it to 8 bits.
struct Channel {
    int shift = 0;
    int bits = 0;
    explicit Channel(unsigned long mask)
        : shift(mask ? std::countr_zero(mask) : 0), bits(std::popcount(mask)) {}
    std::uint32_t byte(unsigned long pixel, unsigned long mask) const {
        // Without a mask max below would be 0, and the division by it undefined.
        if (bits == 0) return 0;
        unsigned long value = (pixel & mask) >> shift;
        // Wider fields keep their top 8 bits: 1023 of 10 bits becomes 255.
        if (bits >= 8) return static_cast<std::uint32_t>(value >> (bits - 8));
        unsigned long max = (1ul << bits) - 1;
        // Adding max / 2 rounds to the nearest: under mask 0xF800, 31 gives 7920 / 31 = 255 and 16
        // gives 4095 / 31 = 132.
        return static_cast<std::uint32_t>((value * 255 + max / 2) / max);
    }
};

}  // namespace

void copyImageInto(XImage* image, common::Picture& picture, int left, int top) {
    Channel red(image->red_mask), green(image->green_mask), blue(image->blue_mask);
    const bool direct = image->bits_per_pixel == 32 && image->red_mask == 0xFF0000 &&
                        image->green_mask == 0xFF00 && image->blue_mask == 0xFF;
    for (int y = 0; y < image->height; ++y) {
        common::Colour* out = picture.row(top + y) + left;
        if (direct) {
            const auto* in = reinterpret_cast<const std::uint32_t*>(image->data + y * image->bytes_per_line);
            for (int x = 0; x < image->width; ++x) {
                std::uint32_t p = in[x];
                // 0x00RRGGBB on the server, 0x00BBGGRR in a picture.
                out[x] = ((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16);
            }
            continue;
        }
        for (int x = 0; x < image->width; ++x) {
            unsigned long p = XGetPixel(image, x, y);
            out[x] = red.byte(p, image->red_mask) | (green.byte(p, image->green_mask) << 8) |
                     (blue.byte(p, image->blue_mask) << 16);
        }
    }
}

}  // namespace platform::x11
