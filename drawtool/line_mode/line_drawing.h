#pragma once
// Line mode: a picture drawn as strokes of straight segments, one pointer position per frame of
// the drawing surface, within one pixel of the pixels the pixel walk paints.
#include "common/picture.h"
#include "drawtool/state/drawtool_state.h"
#include "drawtool/line_mode/line_plan.h"

namespace drawtool {

// What the pixel walk would paint with the picture at (originX, originY): its dark pixels where
// the pen can reach.
PixelMask PixelsToPaint(const DrawToolState& state, const common::Picture& picture, int originX, int originY);

// The time between two pointer positions of a held button: a frame and a half, so that no two
// fall into one frame of a surface whose frame runs longer than the setting (60 Hz is 16.7 ms,
// and a page that is a little late is common). Frames a busy page misses anyway are what the
// plan's chords are chosen for.
int FrameInterval(const DrawToolState& state);

class DrawingRun;

// One stroke with the button held from its first vertex to its last, a vertex each interval
// after the first segment; counted, logged, and followed by the window's events and F3. False
// when the drawing ends here (F2, the failsafe, F2 while paused).
bool SendLineStroke(DrawToolState& state, DrawingRun& run, const LineStroke& stroke, Point origin,
                    int interval);

// The scan of DrawPicture in line mode (after its start-point rule): plans the strokes, then
// sends each with the button held from its first vertex to its last. Strokes are logged and F2
// is read between strokes, where the window's events run, as in the pixel walk.
void DrawLines(DrawToolState& state, const common::Picture& picture, int originX, int originY);

}  // namespace drawtool
