#pragma once
// Windows BMP files: uncompressed 1, 4, 8, 24 and 32 bits per pixel read (bottom-up and top-down,
// palette pictures); 24 bits per pixel written. Anything else is refused with the text
// "Bitmap image is not valid".
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "common/picture.h"
#include "common/picture_limits.h"

namespace common {

inline constexpr const char* kBitmapNotValid = "Bitmap image is not valid";

// Throw common::Error(kBitmapNotValid) on a malformed, truncated, unsupported or absurd file
// (one beyond the limits).
Picture readBmp(std::span<const std::uint8_t> bytes, const PictureLimits& limits = {});
Picture readBmpFile(const std::string& path);  // a missing file is refused the same way

std::vector<std::uint8_t> writeBmp(const Picture& picture);
// Throws common::Error when the file cannot be written.
void writeBmpFile(const std::string& path, const Picture& picture);

}  // namespace common
