#pragma once
// Line mode's plan: the picture as strokes of straight segments, within one pixel of it.
//
// A browser canvas takes about one pointer position per frame and joins it to the last with a
// straight line, so a stroke is sent as its vertices, a frame apart while the button is held;
// the fewer vertices, the sooner the picture stands. Each segment may run a pixel to the side of
// the picture (every pixel it may paint is a picture pixel or has one beside it, across the
// segment's direction), and together the segments come within 1 px of every picture pixel: a
// long chord along a curve then does the work of many short ones. Running on beyond the picture
// along the segment is not allowed, so that dots and lines a few pixels apart stay apart.
//
// A busy page misses frames and joins positions that were meant for two or three frames. So
// every vertex is chosen such that the chords that skip the one or two vertices before it (the
// press point included) stay beside the picture in the same way: a merged frame loses a
// little of a bend, never draws a line beside the picture.
//
// Presses and releases are not joined by a page, and nothing is drawn with the button up, so a
// pen lift costs no frame: a stroke ends where no segment gains anything more.
#include <cstdint>
#include <vector>

#include "drawtool/line_mode/segment_pixels.h"

namespace drawtool {

struct LineStroke {
    std::vector<Point> vertices;  // picture pixels; at least one
};

struct LinePlan {
    std::vector<LineStroke> strokes;

    // The frames the drawing waits: between two moves of a stroke after its first; the move to a
    // start, the press, the first move and the release need none.
    std::int64_t frames() const;
};

// The pixels within 1 px of a set one (itself and its four side neighbours), inside the mask.
PixelMask WithinOnePixel(const PixelMask& paint);

// Every pixel the segment a-b may paint on some surface is set in paint or has a set pixel beside
// it across the segment (above or below for a segment that runs more across than down, left or
// right otherwise). Such a segment paints nothing farther than 1 px from paint.
bool SegmentStaysBeside(const PixelMask& paint, Point a, Point b);

// Plans strokes within 1 px of paint's set pixels. Strokes start in the scan order of the pixel
// walk (columns left to right, each top to bottom) among the pixels still to be reached.
LinePlan PlanLineStrokes(const PixelMask& paint);

}  // namespace drawtool
