#include "drawtool/tracing/ellipse.h"

#include <cstdint>
#include <utility>

namespace drawtool {
namespace {
// The midpoint method in doubled coordinates: with the box's pixel centres at integers, the
// ellipse's centre may fall on a half pixel, so every position is measured as twice its
// distance from the centre. Then the semi-axes are A = width - 1 and B = height - 1, the
// ellipse is B^2 X^2 + A^2 Y^2 = A^2 B^2, and X (Y) runs over the integers of A's (B's) parity.
class DoubledEllipse {
public:
    DoubledEllipse(common::Picture& picture, int left, int top, int width, int height,
                   common::Colour colour)
        : picture_(picture),
          colour_(colour),
          centreX2_(2 * static_cast<std::int64_t>(left) + width - 1),
          centreY2_(2 * static_cast<std::int64_t>(top) + height - 1),
          a_(width - 1),
          b_(height - 1) {}

    void draw() {
        const std::int64_t a2 = a_ * a_, b2 = b_ * b_;
        const std::int64_t firstX = a_ & 1, lastY = b_ & 1;
        auto outside = [&](std::int64_t x, std::int64_t y) {
            return b2 * x * x + a2 * y * y - a2 * b2;
        };

        // Upper part, one pixel per column: from the top towards where the slope reaches 1.
        std::int64_t x = firstX, y = b_;
        while (x < a_ && b2 * x < a2 * y) {
            plotFour(x, y);
            if (y > lastY && outside(x + 2, y - 1) > 0) y -= 2;
            x += 2;
        }
        // Side part, one pixel per row: down to the middle row, ending at the side of the box.
        for (;;) {
            plotFour(x, y);
            if (y <= lastY) break;
            if (x < a_ && outside(x + 1, y - 2) < 0) x += 2;
            y -= 2;
        }
        // The middle row always reaches the box's sides.
        for (; x <= a_; x += 2) plotFour(x, y);
    }

private:
    void plotFour(std::int64_t x, std::int64_t y) {
        plot(centreX2_ + x, centreY2_ - y);
        plot(centreX2_ - x, centreY2_ - y);
        plot(centreX2_ + x, centreY2_ + y);
        plot(centreX2_ - x, centreY2_ + y);
    }
    void plot(std::int64_t x2, std::int64_t y2) {
        const auto x = static_cast<int>(x2 / 2), y = static_cast<int>(y2 / 2);
        if (picture_.contains(x, y)) picture_.setPixel(x, y, colour_);
    }

    common::Picture& picture_;
    common::Colour colour_;
    std::int64_t centreX2_, centreY2_, a_, b_;
};
}  // namespace

void DrawEllipseOutline(common::Picture& picture, int left, int top, int right, int bottom,
                        common::Colour colour) {
    if (right < left) std::swap(left, right);
    if (bottom < top) std::swap(top, bottom);
    const int width = right - left, height = bottom - top;
    if (width <= 0 || height <= 0) return;
    DoubledEllipse(picture, left, top, width, height, colour).draw();
}

}  // namespace drawtool
