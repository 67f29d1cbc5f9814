#pragma once
// 彩色画图: the current picture drawn in the game's palette at the start point, with line mode's
// frame pacing, a click on each colour's swatch before its strokes.
#include <vector>

#include "common/picture.h"
#include "drawtool/colour/fill_plan.h"
#include "drawtool/colour/palette.h"
#include "drawtool/state/drawtool_state.h"

namespace drawtool {

// The dark lines of the ordinary preparation (threshold, 镂空 and 细化 as the player set them)
// that the palette's darkest colour stands for, thinned to one pixel: a wide brush drawn along
// them covers them. A red apple is dark to the threshold, but it is the apple, not its outline.
PixelMask DarkLinesOf(DrawToolState& state, const common::Picture& picture, const std::vector<common::Colour>& palette,
                      common::Colour canvas);

// Where the pen may go with the picture at origin (on the screen, off the tool's own window).
PixelMask DrawableArea(const DrawToolState& state, int width, int height, Point origin);

ColourPlan PlanColourDrawingAt(DrawToolState& state, const common::Picture& picture, const ColourSettings& colours,
                               Point origin);

// Draws the plan with the picture at origin; swatchesOnScreen[i] is where palette colour i is
// clicked. F2, F3 and the failsafe act as in line mode; the button is up whichever way it ends.
void DrawInColour(DrawToolState& state, const ColourPlan& plan, const std::vector<Point>& swatchesOnScreen,
                  Point origin);

}  // namespace drawtool
