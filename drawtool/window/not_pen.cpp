/*
 * Inverts pixels of a QImage in place: both figure functions walk their pixels through one
 * bounds-checked helper.
 */
#include "drawtool/window/not_pen.h"

#include <algorithm>

namespace drawtool {
namespace {

void invertPixel(QImage& image, int x, int y) {
    if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) return;
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    // Flips the three colour bytes and leaves the top one; the row must hold 32-bit pixels.
    line[x] ^= 0x00FFFFFFu;
}

}  // namespace

void invertLine(QImage& image, QPoint a, QPoint b) {
    if (a.y() == b.y()) {
        int step = b.x() >= a.x() ? 1 : -1;
        for (int x = a.x(); x != b.x(); x += step) invertPixel(image, x, a.y());
    } else if (a.x() == b.x()) {
        int step = b.y() >= a.y() ? 1 : -1;
        for (int y = a.y(); y != b.y(); y += step) invertPixel(image, a.x(), y);
    }
}

void invertRectangle(QImage& image, QPoint a, QPoint b) {
    // Corners (6,1) and (2,4) give columns 2 to 5 and rows 1 to 3.
    int left = std::min(a.x(), b.x()), right = std::max(a.x(), b.x()) - 1;
    int top = std::min(a.y(), b.y()), bottom = std::max(a.y(), b.y()) - 1;
    if (right < left || bottom < top) return;
    for (int x = left; x <= right; ++x) {
        invertPixel(image, x, top);
        // With a single row, a second inversion would undo the first.
        if (bottom != top) invertPixel(image, x, bottom);
    }
    // The horizontal edges already covered the corners.
    for (int y = top + 1; y < bottom; ++y) {
        invertPixel(image, left, y);
        if (right != left) invertPixel(image, right, y);
    }
}

}  // namespace drawtool
