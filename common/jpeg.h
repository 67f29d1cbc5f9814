#pragma once
// JPEG decoding at full size to 24-bit colour. A failure returns false and leaves `out` as it was;
// the decoder's fatal errors come back here, never ending the process.
#include <cstdint>
#include <span>
#include <string>

#include "common/picture.h"
#include "common/picture_limits.h"

namespace common {

bool decodeJpeg(std::span<const std::uint8_t> bytes, Picture& out, const PictureLimits& limits = {});
bool decodeJpegFile(const std::string& path, Picture& out);

}  // namespace common
