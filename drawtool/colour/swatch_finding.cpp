#include "drawtool/colour/swatch_finding.h"

#include <algorithm>
#include <cstdlib>

namespace drawtool {
namespace {

// Two pixels belong to one cell when every channel is this close: a palette drawn by a browser
// is flat, but a scaled page may soften it a little.
constexpr int kChannelTolerance = 6;
// A cell fills its bounding box nearly whole (a frame of gaps around the cells does not).
constexpr double kFilledShare = 0.85;
constexpr int kSmallestCell = 4;
// Cells of one palette differ this much in size at most (rounding of a scaled page).
constexpr double kSizeTolerance = 0.25;

bool alike(common::Colour p, common::Colour q) {
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((q >> shift) & 0xFF)) > kChannelTolerance)
            return false;
    return true;
}

struct Component {
    int left, top, right, bottom;  // right and bottom inclusive
    long count = 0;
    common::Colour colour;
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
};

// 4-connected pieces of alike colour (against the piece's first pixel).
std::vector<Component> componentsOf(const common::Picture& area) {
    const int w = area.width(), h = area.height();
    std::vector<int> label(static_cast<std::size_t>(w) * h, -1);
    std::vector<Component> components;
    std::vector<int> stack;
    for (int start = 0; start < w * h; ++start) {
        if (label[static_cast<std::size_t>(start)] >= 0) continue;
        const int id = static_cast<int>(components.size());
        const common::Colour seed = area.data()[start] & 0xFFFFFF;
        Component c{start % w, start / w, start % w, start / w, 0, seed};
        label[static_cast<std::size_t>(start)] = id;
        stack.assign(1, start);
        while (!stack.empty()) {
            const int at = stack.back();
            stack.pop_back();
            const int x = at % w, y = at / w;
            ++c.count;
            c.left = std::min(c.left, x);
            c.right = std::max(c.right, x);
            c.top = std::min(c.top, y);
            c.bottom = std::max(c.bottom, y);
            const int next[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
            for (const auto& n : next) {
                if (n[0] < 0 || n[1] < 0 || n[0] >= w || n[1] >= h) continue;
                const int ni = n[1] * w + n[0];
                if (label[static_cast<std::size_t>(ni)] >= 0 || !alike(seed, area.data()[ni] & 0xFFFFFF)) continue;
                label[static_cast<std::size_t>(ni)] = id;
                stack.push_back(ni);
            }
        }
        components.push_back(c);
    }
    return components;
}

bool similarSize(const Component& p, const Component& q) {
    auto near = [](int a, int b) { return std::abs(a - b) <= kSizeTolerance * std::max(a, b); };
    return near(p.width(), q.width()) && near(p.height(), q.height());
}

}  // namespace

SwatchSearch FindSwatches(const common::Picture& area) {
    SwatchSearch search;
    std::vector<Component> cells;
    for (const Component& c : componentsOf(area))
        if (c.width() >= kSmallestCell && c.height() >= kSmallestCell &&
            c.count >= kFilledShare * c.width() * c.height())
            cells.push_back(c);
    // The cells of the palette are the largest set of cells alike in size; labels, icons and
    // brush sizes beside it are fewer or of other sizes.
    std::size_t bestCount = 0;
    const Component* model = nullptr;
    for (const Component& c : cells) {
        const auto alikeCount = static_cast<std::size_t>(
            std::count_if(cells.begin(), cells.end(), [&](const Component& o) { return similarSize(c, o); }));
        if (alikeCount > bestCount || (alikeCount == bestCount && model && c.count > model->count)) {
            bestCount = alikeCount;
            model = &c;
        }
    }
    std::vector<Component> palette;
    if (model)
        for (const Component& c : cells)
            if (similarSize(*model, c)) palette.push_back(c);
    // Rows: a cell whose centre lies within half a cell's height of a row's first cell joins it.
    std::sort(palette.begin(), palette.end(), [](const Component& p, const Component& q) {
        return p.top + p.bottom < q.top + q.bottom;
    });
    std::vector<std::vector<Component>> rows;
    for (const Component& c : palette) {
        if (rows.empty() || std::abs((c.top + c.bottom) - (rows.back().front().top + rows.back().front().bottom)) >
                                rows.back().front().height())
            rows.emplace_back();
        rows.back().push_back(c);
    }
    for (auto& row : rows) {
        std::sort(row.begin(), row.end(), [](const Component& p, const Component& q) { return p.left < q.left; });
        for (const Component& c : row)
            search.swatches.push_back({{c.left, c.top, c.width(), c.height()},
                                       {(c.left + c.right) / 2, (c.top + c.bottom) / 2},
                                       area.pixel((c.left + c.right) / 2, (c.top + c.bottom) / 2) & 0xFFFFFF});
    }
    const int found = static_cast<int>(search.swatches.size());
    if (found < kFewestSwatches || found > kMostSwatches)
        search.problem = "找到" + std::to_string(found) + "个色块，调色板应有" + std::to_string(kFewestSwatches) + "到" +
                         std::to_string(kMostSwatches) + "个（请框住整个调色板）";
    return search;
}

std::optional<int> FindWidestBrush(const common::Picture& area) {
    const int w = area.width(), h = area.height();
    // Dark: below the middle grey in every channel's mean; 8-connected, as a small disc's
    // antialiased rim may touch only at corners.
    auto dark = [&](int x, int y) {
        const common::Colour c = area.pixel(x, y);
        return (static_cast<int>(c & 0xFF) + static_cast<int>((c >> 8) & 0xFF) + static_cast<int>((c >> 16) & 0xFF)) < 3 * 128;
    };
    std::vector<char> seen(static_cast<std::size_t>(w) * h, 0);
    std::optional<int> widest;
    std::vector<std::pair<int, int>> stack;
    for (int y0 = 0; y0 < h; ++y0)
        for (int x0 = 0; x0 < w; ++x0) {
            if (seen[static_cast<std::size_t>(y0) * w + x0] || !dark(x0, y0)) continue;
            int left = x0, right = x0, top = y0, bottom = y0;
            long count = 0;
            bool edge = false;
            stack.assign(1, {x0, y0});
            seen[static_cast<std::size_t>(y0) * w + x0] = 1;
            while (!stack.empty()) {
                const auto [x, y] = stack.back();
                stack.pop_back();
                ++count;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                edge = edge || x == 0 || y == 0 || x == w - 1 || y == h - 1;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                        char& s = seen[static_cast<std::size_t>(ny) * w + nx];
                        if (s || !dark(nx, ny)) continue;
                        s = 1;
                        stack.push_back({nx, ny});
                    }
            }
            const int width = right - left + 1, height = bottom - top + 1;
            // Round: as wide as high, and filling more of its square than a ring or a cross.
            const bool round = std::abs(width - height) <= std::max(1, width / 8) && count * 10 >= 6L * width * height;
            if (!edge && round && (!widest || width > *widest)) widest = width;
        }
    return widest;
}

}  // namespace drawtool
