#pragma once
// A drawing surface played from the recorded mouse: a press paints the pixel under the pointer,
// and while the button is held each new position is joined to the last with a one-pixel line,
// as canvases do. Two ways of rounding the half-way steps, as surfaces differ there.
#include <vector>

#include "drawtool/line_mode/segment_pixels.h"
#include "memory/memory_input.h"
#include "tests/support/canvas_line.h"

namespace tracertest {

enum class Rounding { FromStart, FromEnd };

// Both ends included, each step to an 8-neighbour (the integer line of the test canvases).
inline std::vector<platform::Point> lineFrom(platform::Point a, platform::Point b) {
    std::vector<platform::Point> pixels;
    testsupport::forEachCanvasLinePixel(a.x, a.y, b.x, b.y, [&](int x, int y) { pixels.push_back({x, y}); });
    return pixels;
}

inline std::vector<platform::Point> surfaceLine(platform::Point a, platform::Point b, Rounding rounding) {
    return rounding == Rounding::FromStart ? lineFrom(a, b) : lineFrom(b, a);
}

// What the surface holds after the events, in picture pixels of a picture at origin. Pixels
// painted outside the picture are counted in outside.
struct Painted {
    drawtool::PixelMask pixels;
    long outside = 0;
};

inline Painted paintedBy(const std::vector<platform::memory::InputEvent>& events, platform::Point origin,
                         int width, int height, Rounding rounding = Rounding::FromStart) {
    using Kind = platform::memory::InputEvent::Kind;
    Painted painted{drawtool::PixelMask(width, height), 0};
    auto paint = [&](platform::Point screen) {
        const int x = screen.x - origin.x, y = screen.y - origin.y;
        if (painted.pixels.contains(x, y))
            painted.pixels.set(x, y);
        else
            ++painted.outside;
    };
    bool held = false;
    platform::Point last;
    for (const auto& event : events) {
        switch (event.kind) {
            case Kind::Press:
                held = true;
                last = event.point;
                paint(last);
                break;
            case Kind::Move:
                if (held)
                    for (platform::Point p : surfaceLine(last, event.point, rounding)) paint(p);
                last = event.point;
                break;
            case Kind::Release:
                held = false;
                break;
            case Kind::Wait: break;
        }
    }
    return painted;
}

}  // namespace tracertest
