#pragma once
// Where a drawing may put the pen down: on the screen, and not over the drawing tool's own
// window (with the console in it). The X server clamps the pointer to the screen, so a position
// beyond it would land on the edge; and a click on the tool's own window would work its controls.
#include "drawtool/state/drawtool_state.h"
#include "platform/types.h"

namespace drawtool {

class DrawingArea {
public:
    // The screen as it is now and the tool's window as the state reports it.
    static DrawingArea now(const DrawToolState& state);

    DrawingArea(ScreenRect screen, ScreenRect ownWindow) : screen_(screen), ownWindow_(ownWindow) {}

    bool reaches(Point p) const { return screen_.contains(p) && !ownWindow_.contains(p); }

private:
    ScreenRect screen_;
    ScreenRect ownWindow_;
};

}  // namespace drawtool
