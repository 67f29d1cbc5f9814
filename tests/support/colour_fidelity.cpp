/*
 * Scores a canvas in two separate passes. The first compares the preview with the canvas area at
 * (left, top), leaving out pixels whose 3 x 3 neighbourhood is not one colour. The second
 * flood-fills the painted pixels outside that area and counts the larger groups. Both compare
 * colours channel by channel, each with its own slack.
 */
#include "tests/support/colour_fidelity.h"

#include <cstdlib>
#include <utility>
#include <vector>

namespace testsupport {
namespace {

constexpr int kChannelSlack = 8;
constexpr int kPaintedSlack = 24;  // a pixel this far from white in a channel is painted

// The slack is inclusive and holds for each channel alone: with 24 against white, a channel of 231
// still passes and 230 does not.
bool near(common::Colour p, common::Colour q, int slack) {
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((q >> shift) & 0xFF)) > slack) return false;
    return true;
}

}  // namespace

ColourFidelity MeasureColourCanvas(const common::Picture& preview, const common::Picture& canvas, int left, int top) {
    ColourFidelity f;
    long right = 0;
    const int w = preview.width(), h = preview.height();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const common::Colour wanted = preview.pixel(x, y);
            bool border = false;
            // The bounds test comes first, so the preview is not read outside itself and its edge
            // pixels count as border.
            for (int dy = -1; dy <= 1 && !border; ++dy)
                for (int dx = -1; dx <= 1 && !border; ++dx)
                    border = !preview.contains(x + dx, y + dy) || preview.pixel(x + dx, y + dy) != wanted;
            if (border) continue;
            ++f.counted;
            if (near(canvas.pixel(left + x, top + y), wanted, kChannelSlack)) ++right;
        }
    // A preview under 3 px wide or high has no counted pixel and scores 0, not 100.
    f.share = f.counted ? 100.0 * right / f.counted : 0;
    // Stray: painted pixels outside the picture's area, in 8-connected groups of 4 or more.
    const int cw = canvas.width(), ch = canvas.height();
    std::vector<char> seen(static_cast<std::size_t>(cw) * ch, 0);
    auto outsidePainted = [&](int x, int y) {
        const bool inside = x >= left && y >= top && x < left + w && y < top + h;
        return !inside && !near(canvas.pixel(x, y), common::kWhite, kPaintedSlack);
    };
    for (int y = 0; y < ch; ++y)
        for (int x = 0; x < cw; ++x) {
            if (seen[static_cast<std::size_t>(y) * cw + x] || !outsidePainted(x, y)) continue;
            int size = 0;
            std::vector<std::pair<int, int>> stack{{x, y}};
            // Marked when pushed, not when popped, so a pixel with several painted neighbours is
            // stacked once and size stays exact.
            seen[static_cast<std::size_t>(y) * cw + x] = 1;
            while (!stack.empty()) {
                auto [px, py] = stack.back();
                stack.pop_back();
                ++size;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = px + dx, ny = py + dy;
                        if (nx < 0 || ny < 0 || nx >= cw || ny >= ch) continue;
                        char& s = seen[static_cast<std::size_t>(ny) * cw + nx];
                        if (s || !outsidePainted(nx, ny)) continue;
                        s = 1;
                        stack.push_back({nx, ny});
                    }
            }
            if (size >= 4) ++f.stray;
        }
    return f;
}

}  // namespace testsupport
