#pragma once
// The pictures of a page, decoded as a browser decodes them: the format is told by the bytes
// (JPEG, PNG, GIF first frame, WebP, BMP), transparency is shown over the page's white.
// A picture larger than kMaxPictureSide on a side or kMaxPicturePixels in all is refused from
// its header, before anything is allocated for its pixels.
#include <cstdint>
#include <optional>
#include <span>

#include "common/picture.h"

namespace platform::page {

inline constexpr int kMaxPictureSide = 16384;
inline constexpr std::int64_t kMaxPicturePixels = 64ll << 20;

// Nothing when the bytes are no picture, are broken or too large.
std::optional<common::Picture> decodePicture(std::span<const std::uint8_t> bytes);

// Whether a picture of this size may be decoded.
bool acceptablePictureSize(std::int64_t width, std::int64_t height);

}  // namespace platform::page
