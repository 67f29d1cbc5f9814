#pragma once
// PNG decoding to 24-bit colour; what is see-through shows white, as on a page or a pasted
// picture. A failure returns false and leaves `out` as it was.
#include <cstdint>
#include <span>

#include "common/picture.h"
#include "common/picture_limits.h"

namespace common {

bool decodePng(std::span<const std::uint8_t> bytes, Picture& out, const PictureLimits& limits = {});

}  // namespace common
