#pragma once
// The pixels a drawing surface paints for a straight segment between two pixel centres.
//
// A surface joins two pointer positions with a one-pixel line: along the longer axis it paints
// one pixel per step, across it the pixel nearest to the ideal line. Where the ideal line passes
// exactly half-way between two pixels, surfaces differ in which one they take. So a segment has
// pixels it paints on every surface (the nearest ones) and, at those half-way steps, two
// candidates of which it paints one. A segment that is safe to draw has all its candidates on
// pixels meant to be dark; a pixel counts as drawn only when every surface paints it.
#include <cstdint>
#include <type_traits>
#include <vector>

#include "platform/types.h"

namespace drawtool {

using platform::Point;

// Which pixels of a width x height picture may be painted: one flag per pixel, row after row.
class PixelMask {
public:
    PixelMask() = default;
    PixelMask(int width, int height)
        : width_(width), height_(height), flags_(static_cast<std::size_t>(width) * height, 0) {}

    int width() const { return width_; }
    int height() const { return height_; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    // Outside the picture nothing is set.
    bool at(int x, int y) const { return contains(x, y) && flags_[index(x, y)] != 0; }
    bool at(Point p) const { return at(p.x, p.y); }
    void set(int x, int y, bool on = true) { flags_[index(x, y)] = on ? 1 : 0; }
    std::size_t index(int x, int y) const { return static_cast<std::size_t>(y) * width_ + x; }
    std::int64_t count() const;

    friend bool operator==(const PixelMask&, const PixelMask&) = default;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> flags_;
};

// Every pixel the segment a-b may paint on some surface lies on mask.
bool SegmentStaysOn(const PixelMask& mask, Point a, Point b);

// Every surface paints p for the segment a-b.
bool SegmentSurelyPaints(Point a, Point b, Point p);

// Calls visit(pixel, sure) for each pixel the segment may paint, from a to b; sure is false for
// the two candidates of a half-way step. A visit that returns a bool stops the walk with false.
template <typename Visit>
void ForEachSegmentPixel(Point a, Point b, Visit visit) {
    auto go = [&](Point p, bool sure) {
        if constexpr (std::is_same_v<decltype(visit(p, sure)), bool>)
            return visit(p, sure);
        else
            return visit(p, sure), true;
    };
    const int dx = b.x - a.x, dy = b.y - a.y;
    const bool xMajor = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
    const int major = xMajor ? dx : dy, minor = xMajor ? dy : dx;
    const int steps = major < 0 ? -major : major;
    const int step = major < 0 ? -1 : 1;
    for (int t = 0; t <= steps; ++t) {
        // The ideal line crosses this step at minor offset t * minor / steps.
        std::int64_t whole = 0, twiceRest = 0;
        if (steps > 0) {
            const std::int64_t numerator = static_cast<std::int64_t>(t) * minor;
            whole = numerator >= 0 ? numerator / steps : -((-numerator + steps - 1) / steps);
            twiceRest = 2 * (numerator - whole * steps);  // 0 .. 2 * steps - 2
        }
        const int along = (xMajor ? a.x : a.y) + t * step;
        const int across = (xMajor ? a.y : a.x) + static_cast<int>(whole);
        auto point = [&](int offset) {
            return xMajor ? Point{along, across + offset} : Point{across + offset, along};
        };
        if (steps == 0 || twiceRest < steps) {
            if (!go(point(0), true)) return;
        } else if (twiceRest > steps) {
            if (!go(point(1), true)) return;
        } else {
            if (!go(point(0), false) || !go(point(1), false)) return;
        }
    }
}

}  // namespace drawtool
