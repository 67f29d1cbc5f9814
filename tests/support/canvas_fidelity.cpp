/*
 * Counts how well two pixel grids agree. A first pass over the pixels counts exact and near hits
 * and marks drawn pixels far from the picture in a grid of their own; a flood fill then groups
 * those, and only groups big enough to be a line count as stray.
 */
#include "tests/support/canvas_fidelity.h"

#include <vector>

namespace testsupport {
namespace {

// Whether grid has a set pixel within `radius` (Euclidean) of (x, y).
bool hasNear(const Grid& grid, int x, int y, int radius) {
    // Grid::at is false outside the grid, so borders need no clipping. Radius 1 takes the four
    // side neighbours but no diagonal one, as 1 + 1 > 1; radius 2 takes the diagonal.
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx)
            if (dx * dx + dy * dy <= radius * radius && grid.at(x + dx, y + dy)) return true;
    return false;
}

constexpr int kStrayDistance = 2;
constexpr long kStrayLineSize = 4;

}  // namespace

CanvasFidelity MeasureCanvas(const Grid& meant, const Grid& drawn) {
    CanvasFidelity f;
    Grid far(drawn.width, drawn.height);
    for (int y = 0; y < meant.height; ++y)
        for (int x = 0; x < meant.width; ++x) {
            const bool wanted = meant.at(x, y), painted = drawn.at(x, y);
            f.meant += wanted;
            f.drawn += painted;
            f.exactHits += wanted && painted;
            if (wanted) f.meantNear += hasNear(drawn, x, y, 1);
            if (painted) {
                f.drawnNear += hasNear(meant, x, y, 1);
                if (!hasNear(meant, x, y, kStrayDistance)) far.mark(x, y);
            }
        }
    // Touching far pixels (the eight neighbours) make one group.
    Grid seen(drawn.width, drawn.height);
    std::vector<std::pair<int, int>> stack;
    for (int y = 0; y < far.height; ++y)
        for (int x = 0; x < far.width; ++x) {
            if (!far.at(x, y) || seen.at(x, y)) continue;
            long size = 0;
            stack.assign(1, {x, y});
            seen.mark(x, y);
            while (!stack.empty()) {
                const auto [px, py] = stack.back();
                stack.pop_back();
                ++size;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        if (far.at(px + dx, py + dy) && !seen.at(px + dx, py + dy)) {
                            // Marked when pushed, not when popped, so a pixel with several far
                            // neighbours is stacked and counted once.
                            seen.mark(px + dx, py + dy);
                            stack.push_back({px + dx, py + dy});
                        }
            }
            // A group of 3 adds to neither figure; one of 4 adds one line and 4 pixels.
            if (size >= kStrayLineSize) {
                ++f.strayLines;
                f.strayPixels += size;
            }
        }
    return f;
}

}  // namespace testsupport
