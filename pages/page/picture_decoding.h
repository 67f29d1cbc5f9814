#pragma once
// The pictures of a page, decoded as a browser decodes them: the format is told by the bytes
// (JPEG, PNG, GIF first frame, WebP, BMP), transparency is shown over the page's white.
// A picture beyond kPagePictureLimits is refused from its header, before anything is allocated
// for its pixels.
#include <cstdint>
#include <optional>
#include <span>

#include "common/picture.h"
#include "common/picture_limits.h"

namespace platform::page {

inline constexpr common::PictureLimits kPagePictureLimits{16384, 64ll << 20, 500};

// Nothing when the bytes are no picture, are broken or beyond the limits.
std::optional<common::Picture> decodePicture(std::span<const std::uint8_t> bytes,
                                             const common::PictureLimits& limits = kPagePictureLimits);

// Whether a picture of this size may be decoded on a page.
bool acceptablePictureSize(std::int64_t width, std::int64_t height);

struct PictureSize {
    std::int64_t width = 0;
    std::int64_t height = 0;
};

// The size that the bytes' header gives, read without decoding (the size decodePicture would
// make); nothing when the bytes are no picture or their header does not say.
std::optional<PictureSize> pictureSize(std::span<const std::uint8_t> bytes);

}  // namespace platform::page
