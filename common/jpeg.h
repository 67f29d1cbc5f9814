#pragma once
// JPEG decoding at full size to 24-bit colour. A failure returns false and leaves `out` as it was;
// the decoder's fatal errors come back here, never ending the process.
#include <cstdint>
#include <span>
#include <string>

#include "common/picture.h"

namespace common {

bool decodeJpeg(std::span<const std::uint8_t> bytes, Picture& out);
bool decodeJpegFile(const std::string& path, Picture& out);

// Bounds on what a decode may cost; a file beyond them is refused before any picture is allocated.
struct JpegLimits {
    int maxSide = 32768;                  // either dimension
    std::int64_t maxPixels = 100'000'000; // width x height
    int maxScans = 500;                   // scans of a progressive file
};
bool decodeJpeg(std::span<const std::uint8_t> bytes, Picture& out, const JpegLimits& limits);

}  // namespace common
