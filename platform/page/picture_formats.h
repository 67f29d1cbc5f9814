#pragma once
// One decoder per picture format behind decodePicture. Each refuses a size that
// acceptablePictureSize refuses before it allocates the pixels.
#include <cstdint>
#include <optional>
#include <span>

#include "common/picture.h"

namespace platform::page {

std::optional<common::Picture> decodePng(std::span<const std::uint8_t> bytes);
std::optional<common::Picture> decodeGif(std::span<const std::uint8_t> bytes);
std::optional<common::Picture> decodeWebp(std::span<const std::uint8_t> bytes);
std::optional<common::Picture> decodeJpegPicture(std::span<const std::uint8_t> bytes);
std::optional<common::Picture> decodeBmpPicture(std::span<const std::uint8_t> bytes);

// A colour with its coverage shown over white, as the page's background shows through.
inline common::Colour overWhite(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    auto mix = [a](unsigned c) { return (c * a + 255u * (255u - a) + 127u) / 255u; };
    return mix(r) | (mix(g) << 8) | (mix(b) << 16);
}

}  // namespace platform::page
