/*
 * Counts mask pixels and tests segments, by walking their pixels or, for a single pixel, by
 * integer arithmetic alone.
 */
#include "drawtool/line_mode/segment_pixels.h"

#include <algorithm>
#include <cstdlib>

namespace drawtool {

std::int64_t PixelMask::count() const {
    return std::count_if(flags_.begin(), flags_.end(), [](std::uint8_t f) { return f != 0; });
}

bool SegmentStaysOn(const PixelMask& mask, Point a, Point b) {
    bool stays = true;
    // The assignment's bool result ends the walk at the first pixel off the mask.
    ForEachSegmentPixel(a, b, [&](Point p, bool) { return stays = mask.at(p); });
    return stays;
}

bool SegmentSurelyPaints(Point a, Point b, Point p) {
    const int dx = b.x - a.x, dy = b.y - a.y;
    const bool xMajor = std::abs(dx) >= std::abs(dy);
    const int major = xMajor ? dx : dy, minor = xMajor ? dy : dx;
    const int steps = std::abs(major);
    const int t = ((xMajor ? p.x - a.x : p.y - a.y)) * (major < 0 ? -1 : 1);
    if (t < 0 || t > steps) return false;
    const int across = xMajor ? p.y - a.y : p.x - a.x;
    // For (0,0) to (4,2), pixel (1,0) gives offset -2; 2 * 2 < 4 fails, so this half-way pixel is
    // not sure.
    if (steps == 0) return across == 0;
    // |across - t * minor / steps| < 1/2, in integers.
    const std::int64_t offset = static_cast<std::int64_t>(across) * steps - static_cast<std::int64_t>(t) * minor;
    return 2 * std::abs(offset) < steps;
}

}  // namespace drawtool
