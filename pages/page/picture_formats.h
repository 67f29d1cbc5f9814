#pragma once
// The decoders behind decodePicture for the formats that common/ reads with a different
// interface, or not at all. Each refuses a size beyond the limits before it allocates the pixels.
#include <cstdint>
#include <optional>
#include <span>

#include "common/picture.h"
#include "common/picture_limits.h"
#include "page/picture_decoding.h"

namespace platform::page {

std::optional<common::Picture> decodeGif(std::span<const std::uint8_t> bytes, const common::PictureLimits& limits);
std::optional<common::Picture> decodeWebp(std::span<const std::uint8_t> bytes, const common::PictureLimits& limits);
std::optional<common::Picture> decodeJpegPicture(std::span<const std::uint8_t> bytes, const common::PictureLimits& limits);
std::optional<common::Picture> decodeBmpPicture(std::span<const std::uint8_t> bytes, const common::PictureLimits& limits);

// The sizes their headers give (see pictureSize).
std::optional<PictureSize> gifSize(std::span<const std::uint8_t> bytes);
std::optional<PictureSize> webpSize(std::span<const std::uint8_t> bytes);
std::optional<PictureSize> jpegSize(std::span<const std::uint8_t> bytes);
std::optional<PictureSize> bmpSize(std::span<const std::uint8_t> bytes);

}  // namespace platform::page
