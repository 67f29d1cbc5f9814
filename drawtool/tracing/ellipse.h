#pragma once
// The outline of an ellipse, one pixel wide, as the ellipse operation of a bitmap canvas draws
// it: inscribed in the box from (left, top) to (right, bottom), the right and bottom edges
// excluded, so it spans columns left .. right - 1 and rows top .. bottom - 1. A box given with
// its corners swapped is taken the right way round; an empty box draws nothing. Pixels outside
// the picture are skipped. The inside is left as it is.
#include "common/picture.h"

namespace drawtool {

void DrawEllipseOutline(common::Picture& picture, int left, int top, int right, int bottom,
                        common::Colour colour);

}  // namespace drawtool
