#pragma once
// The plan of a drawing in colour: per palette colour, its regions filled with straight strokes a
// brush width apart (the biggest regions first, the colour with most to fill first), then the
// dark lines of the ordinary preparation on top in the palette's darkest colour. Each phase
// begins with a click on its swatch.
#include <cstdint>
#include <vector>

#include "common/picture.h"
#include "drawtool/colour/colour_reduction.h"
#include "drawtool/line_mode/line_plan.h"

namespace drawtool {

struct ColourPhase {
    int swatch = 0;  // the palette index whose swatch is clicked first
    std::vector<LineStroke> strokes;
};

struct ColourPlan {
    std::vector<ColourPhase> phases;
    // The reduced picture as it will stand once drawn: palette colours, the canvas where nothing
    // is drawn, the dark lines as wide as the brush.
    common::Picture preview;

    std::int32_t strokeCount() const;
    // The frames a drawing waits, as in line mode, plus two for each swatch click.
    std::int64_t frames() const;
};

// One region's fill: row after row, a stroke along each run of the pixels deeper than the
// brush's reach (so that the brush stays inside the region), each row a brush width below the
// one before, with one more row where the pixels between two rows would be left out; then a
// stroke round the region's edge, where the rows' round ends leave gaps.
std::vector<LineStroke> FillStrokes(const Regions& regions, int width, int height, int region, int brushWidth);

// Strokes along the edge pixels (a ring of area's pixels), each segment on area's pixels and
// within a pixel of the edge pixels it passes: from each vertex as far along the edge as such a
// segment reaches (24 steps at most).
std::vector<LineStroke> TraceEdgeStrokes(const PixelMask& area, PixelMask edge);

// Plans the drawing of picture in the palette's colours. darkLines: the pixels of the ordinary
// preparation to draw on top; drawable: where the pen may go (unset pixels are left as canvas).
ColourPlan PlanColourDrawing(const common::Picture& picture, const PixelMask& darkLines,
                             const std::vector<common::Colour>& palette, common::Colour canvas, int brushWidth,
                             const PixelMask& drawable);

}  // namespace drawtool
