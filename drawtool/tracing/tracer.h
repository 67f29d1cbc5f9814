#pragma once
// The stroke tracer: turns a prepared picture into mouse input over the game canvas.
#include "common/picture.h"
#include "drawtool/state/drawtool_state.h"

namespace drawtool {

// F4: draws the picture handed in (PictureForDrawing's) at the start point, by 秒画 or the walk;
// nothing while no picture is chosen.
void StartDrawing(DrawToolState& state, common::Picture prepared);
void DrawPicture(DrawToolState& state, common::Picture& picture, int originX, int originY);
void TraceStroke(DrawToolState& state, common::Picture& picture, int x, int y, int originX, int originY);
void QuickDraw(DrawToolState& state, const common::Picture& picture, int originX, int originY);  // 秒画
void DragLine(DrawToolState& state);    // Ctrl+1
void DrawCircle(DrawToolState& state);  // Ctrl+2

}  // namespace drawtool
