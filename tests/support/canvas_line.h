#pragma once
// The one-pixel line the test canvases join two pointer positions with: both ends included, each
// step to an 8-neighbour, the half-way steps rounded from the first end on. The canvas program
// paints it and the tracer tests predict it, so both must draw the very same pixels.
#include <cstdlib>

namespace testsupport {

// Calls pixel(x, y) for each pixel of the line from (x0, y0) to (x1, y1), in order.
template <typename PixelVisitor>
void forEachCanvasLinePixel(int x0, int y0, int x1, int y1, PixelVisitor&& pixel) {
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int error = dx + dy;
    for (;;) {
        pixel(x0, y0);
        if (x0 == x1 && y0 == y1) break;
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x0 += sx;
        }
        if (twice <= dx) {
            error += dx;
            y0 += sy;
        }
    }
}

}  // namespace testsupport
