#pragma once
// The stroke tracer: turns a prepared picture into mouse input over the game canvas.
#include "common/picture.h"
#include "drawtool/state/drawtool_state.h"

namespace drawtool {

void StartDrawing(DrawToolState& state);  // F4
void DrawPicture(DrawToolState& state, common::Picture& picture, int originX, int originY);
void TraceStroke(DrawToolState& state, common::Picture& picture, int x, int y, int originX, int originY);
void QuickDraw(DrawToolState& state, const common::Picture& picture, int originX, int originY);  // 秒画
void DragLine(DrawToolState& state);    // Ctrl+1
void DrawCircle(DrawToolState& state);  // Ctrl+2

}  // namespace drawtool
