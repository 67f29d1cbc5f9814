#pragma once
// Bounds on what decoding a picture file may cost. Every decoder reads the size from the file's
// header and refuses a picture beyond these bounds before anything is allocated for its pixels.
#include <cstdint>

namespace common {

struct PictureLimits {
    int maxSide = 32768;                   // either dimension
    std::int64_t maxPixels = 100'000'000;  // width x height
    int maxScans = 500;                    // scans of a progressive JPEG

    // Whether a picture of this size may be decoded (an empty size fits; callers that want a
    // picture refuse it themselves).
    bool fits(std::int64_t width, std::int64_t height) const {
        return width >= 0 && height >= 0 && width <= maxSide && height <= maxSide && width * height <= maxPixels;
    }

    // The largest picture file read from disk: no picture within these limits needs more than
    // four bytes a pixel (an uncompressed 32-bit BMP; a JPEG or PNG needs less), plus 1 MiB for
    // headers, palette and what may lie between them (401 MiB by default). A larger file is
    // refused by its size, before it is read.
    std::uint64_t maxFileBytes() const { return 4 * static_cast<std::uint64_t>(maxPixels) + (1u << 20); }
};

}  // namespace common
