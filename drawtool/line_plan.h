#pragma once
// Line mode's plan: the pixels a drawing must paint, as strokes of straight segments.
//
// A real drawing surface takes one pointer position per frame and joins it to the last with a
// straight line; a press and a release take a frame each. So a stroke is sent as its vertices,
// one per frame, the button held from the first to the last, and the fewer vertices and pen lifts
// the plan has, the sooner the picture stands. Every segment stays on pixels to be painted
// (within half a pixel, whatever way a surface rounds), and together the segments surely paint
// every one of them. A stroke may run on over pixels it or an earlier stroke already painted to
// reach the next branch when that costs fewer frames than lifting the pen: painting black over
// black changes nothing.
#include <cstdint>
#include <vector>

#include "drawtool/segment_pixels.h"

namespace drawtool {

// A lift costs the release, the move to the next start and the press: a frame each.
inline constexpr int kFramesPerPenLift = 3;

struct LineStroke {
    std::vector<Point> vertices;  // picture pixels; at least one
};

struct LinePlan {
    std::vector<LineStroke> strokes;

    // Frames on a surface that takes one pointer position per frame: per stroke the move to its
    // first vertex, the press, one per further vertex, and the release.
    std::int64_t frames() const;
};

// Plans strokes that paint exactly the set pixels of paint. Strokes start in the scan order of
// the pixel walk (columns left to right, each top to bottom).
LinePlan PlanLineStrokes(const PixelMask& paint);

}  // namespace drawtool
