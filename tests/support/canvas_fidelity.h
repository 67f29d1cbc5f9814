#pragma once
// How close what a canvas holds comes to the picture meant, as a player sees it: pixel-exact
// recall and precision, the same within 1 px (a drawn pixel counts when the picture has one at
// it or beside it, and the other way round), and stray lines: groups of 4 or more touching
// drawn pixels farther than 2 px from every pixel of the picture.
#include <cstdint>
#include <vector>

namespace testsupport {

// One flag per pixel, row after row.
struct Grid {
    int width = 0, height = 0;
    std::vector<std::uint8_t> set;

    Grid(int w, int h) : width(w), height(h), set(static_cast<std::size_t>(w) * h, 0) {}
    bool at(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height && set[y * width + x]; }
    void mark(int x, int y) { set[static_cast<std::size_t>(y) * width + x] = 1; }
};

struct CanvasFidelity {
    long meant = 0, drawn = 0;
    long exactHits = 0;                  // drawn pixels of the picture
    long meantNear = 0, drawnNear = 0;   // picture pixels with a drawn one within 1 px, and back
    int strayLines = 0;
    long strayPixels = 0;

    double recall() const { return meant ? 100.0 * exactHits / meant : 100.0; }
    double precision() const { return drawn ? 100.0 * exactHits / drawn : 100.0; }
    double recallWithin1() const { return meant ? 100.0 * meantNear / meant : 100.0; }
    double precisionWithin1() const { return drawn ? 100.0 * drawnNear / drawn : 100.0; }
};

// meant and drawn are of the same size.
CanvasFidelity MeasureCanvas(const Grid& meant, const Grid& drawn);

}  // namespace testsupport
