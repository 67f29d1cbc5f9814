#include "drawtool/colour/colour_reduction.h"

#include <algorithm>
#include <unordered_map>

#include "drawtool/colour/cielab.h"

namespace drawtool {
namespace {

// Merging passes at most: a sliver between slivers (a noisy photograph's) goes into a bigger one
// each pass, so chains of them end within a few passes.
constexpr int kMergePasses = 32;

// Merges every thin region (no pixel deeper than reach) into a neighbour, pass after pass.
void mergeThinRegions(ReducedPicture& reduced, int reach) {
    const std::size_t n = reduced.index.size();
    const int w = reduced.width;
    for (int pass = 0; pass < kMergePasses; ++pass) {
        const Regions regions = FindRegions(reduced);
        const std::size_t count = regions.indexOf.size();
        auto thin = [&](int region) {
            const auto r = static_cast<std::size_t>(region);
            if (regions.indexOf[r] == kCanvasIndex && regions.touchesEdge[r]) return false;
            return regions.depthOf[r] <= reach;
        };
        bool anyThin = false;
        for (std::size_t r = 0; r < count && !anyThin; ++r) anyThin = thin(static_cast<int>(r));
        if (!anyThin || count == 1) break;
        // Border lengths between a thin region and each neighbour.
        std::unordered_map<std::uint64_t, int> border;
        auto note = [&](int a, int b) {
            if (a == b) return;
            if (thin(a)) ++border[(static_cast<std::uint64_t>(a) << 32) | static_cast<std::uint32_t>(b)];
            if (thin(b)) ++border[(static_cast<std::uint64_t>(b) << 32) | static_cast<std::uint32_t>(a)];
        };
        for (int y = 0; y < reduced.height; ++y)
            for (int x = 0; x < w; ++x) {
                const std::size_t i = static_cast<std::size_t>(y) * w + x;
                if (x + 1 < w) note(regions.label[i], regions.label[i + 1]);
                if (y + 1 < reduced.height) note(regions.label[i], regions.label[i + static_cast<std::size_t>(w)]);
            }
        // The best neighbour: a thick one before a thin one, then the longest border.
        std::vector<int> into(count, -1);
        std::vector<std::pair<bool, int>> best(count, {false, 0});
        for (const auto& [key, length] : border) {
            const auto from = static_cast<std::size_t>(key >> 32);
            const int to = static_cast<int>(key & 0xFFFFFFFFu);
            // A thin region goes into a thin one only when that one is bigger: no two slivers swap
            // colours for ever.
            const auto fromSize = regions.sizeOf[from], toSize = regions.sizeOf[static_cast<std::size_t>(to)];
            if (thin(to) && (toSize < fromSize || (toSize == fromSize && to < static_cast<int>(from)))) continue;
            const std::pair<bool, int> score{!thin(to), length};
            if (into[from] < 0 || score > best[from]) {
                into[from] = to;
                best[from] = score;
            }
        }
        bool changed = false;
        for (std::size_t i = 0; i < n; ++i) {
            const int to = into[static_cast<std::size_t>(regions.label[i])];
            if (to < 0) continue;
            const int index = regions.indexOf[static_cast<std::size_t>(to)];
            if (reduced.index[i] != index) {
                reduced.index[i] = index;
                changed = true;
            }
        }
        if (!changed) break;
    }
}

// A region's pixels the brush reaches from where its centre may go (deeper than the band, and off
// the picture's edge by the reach), within the band, along the region. The others, but for the
// picture's outermost pixels that no brush reaches whole, take the colour of the region beside
// them, nearest first. True when any changed.
bool giveAwayUnreachableParts(ReducedPicture& reduced, int brushWidth) {
    const int w = reduced.width, h = reduced.height, band = BrushBand(brushWidth), reach = BrushReach(brushWidth);
    const Regions regions = FindRegions(reduced);
    const std::size_t n = reduced.index.size();
    auto fromEdge = [&](int x, int y) { return std::min(std::min(x + 1, y + 1), std::min(w - x, h - y)); };
    constexpr int kFar = 1 << 20;
    std::vector<int> toCentre(n, kFar);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * w + x;
            if (regions.distance[i] > band && fromEdge(x, y) > reach) toCentre[i] = 0;
        }
    auto near = [&](int x, int y, int label) {
        if (x < 0 || y < 0 || x >= w || y >= h) return kFar;
        const std::size_t i = static_cast<std::size_t>(y) * w + x;
        return regions.label[i] == label ? toCentre[i] : kFar;
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * w + x;
            const int l = regions.label[i];
            toCentre[i] = std::min(toCentre[i], 1 + std::min({near(x - 1, y, l), near(x - 1, y - 1, l), near(x, y - 1, l),
                                                             near(x + 1, y - 1, l)}));
        }
    for (int y = h - 1; y >= 0; --y)
        for (int x = w - 1; x >= 0; --x) {
            const std::size_t i = static_cast<std::size_t>(y) * w + x;
            const int l = regions.label[i];
            toCentre[i] = std::min(toCentre[i], 1 + std::min({near(x + 1, y, l), near(x + 1, y + 1, l), near(x, y + 1, l),
                                                             near(x - 1, y + 1, l)}));
        }
    // Unreachable: farther than the band from every centre of a region that has centres. The
    // canvas is never drawn and keeps its pixels; a region without centres is a sliver, merged
    // already where it could be.
    std::vector<char> unreachable(n, 0);
    bool any = false;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * w + x;
            const auto r = static_cast<std::size_t>(regions.label[i]);
            if (regions.indexOf[r] == kCanvasIndex || regions.depthOf[r] <= band) continue;
            if (toCentre[i] > band && toCentre[i] < kFar && fromEdge(x, y) > reach - band) {
                unreachable[i] = 1;
                any = true;
            }
        }
    if (!any) return false;
    // Nearest first: each round, an unreachable pixel beside a pixel of another region (or one
    // given away already) takes its colour.
    std::vector<int> originalLabel = regions.label;
    for (int round = 0; round < 4 * (band + 1) && any; ++round) {
        any = false;
        std::vector<std::pair<std::size_t, int>> taken;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const std::size_t i = static_cast<std::size_t>(y) * w + x;
                if (!unreachable[i]) continue;
                const int next[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
                for (const auto& q : next) {
                    if (q[0] < 0 || q[1] < 0 || q[0] >= w || q[1] >= h) continue;
                    const std::size_t j = static_cast<std::size_t>(q[1]) * w + q[0];
                    if (unreachable[j] || originalLabel[j] == originalLabel[i]) continue;
                    taken.push_back({i, reduced.index[j]});
                    break;
                }
            }
        for (const auto& [i, index] : taken) {
            reduced.index[i] = index;
            unreachable[i] = 0;
            originalLabel[i] = -1;  // given away: its neighbours may take from it
            any = true;
        }
    }
    return true;
}

}  // namespace

int BrushReach(int brushWidth) { return std::max(0, brushWidth / 2); }

int BrushBand(int brushWidth) { return std::max(0, (brushWidth - 1) / 2); }

Regions FindRegions(const ReducedPicture& reduced) {
    const int w = reduced.width, h = reduced.height;
    const std::size_t n = static_cast<std::size_t>(w) * h;
    Regions regions;
    regions.label.assign(n, -1);
    regions.distance.assign(n, 0);
    std::vector<int> stack;
    for (std::size_t start = 0; start < n; ++start) {
        if (regions.label[start] >= 0) continue;
        const int id = static_cast<int>(regions.indexOf.size());
        const int index = reduced.index[start];
        regions.indexOf.push_back(index);
        int size = 0;
        bool edge = false;
        regions.label[start] = id;
        stack.assign(1, static_cast<int>(start));
        while (!stack.empty()) {
            const int at = stack.back();
            stack.pop_back();
            ++size;
            const int x = at % w, y = at / w;
            edge = edge || x == 0 || y == 0 || x == w - 1 || y == h - 1;
            auto visit = [&](int nx, int ny) {
                const std::size_t ni = static_cast<std::size_t>(ny) * w + nx;
                if (regions.label[ni] >= 0 || reduced.index[ni] != index) return;
                regions.label[ni] = id;
                stack.push_back(static_cast<int>(ni));
            };
            if (x > 0) visit(x - 1, y);
            if (x + 1 < w) visit(x + 1, y);
            if (y > 0) visit(x, y - 1);
            if (y + 1 < h) visit(x, y + 1);
        }
        regions.sizeOf.push_back(size);
        regions.touchesEdge.push_back(edge);
    }
    // Distance in two passes with steps of 3 along a row or column and 4 along a diagonal (in
    // thirds of a pixel), near enough to the straight-line distance that a slanted border is
    // seen as near as it is: a neighbour of another region, or beyond the picture, is 0.
    auto& d = regions.distance;
    const auto& label = regions.label;
    auto near = [&](int x, int y, int l) {
        if (x < 0 || y < 0 || x >= w || y >= h) return 0;
        const std::size_t i = static_cast<std::size_t>(y) * w + x;
        return label[i] == l ? d[i] : 0;
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * w + x;
            const int l = label[i];
            d[i] = std::min({3 + near(x - 1, y, l), 4 + near(x - 1, y - 1, l), 3 + near(x, y - 1, l),
                             4 + near(x + 1, y - 1, l)});
        }
    for (int y = h - 1; y >= 0; --y)
        for (int x = w - 1; x >= 0; --x) {
            const std::size_t i = static_cast<std::size_t>(y) * w + x;
            const int l = label[i];
            d[i] = std::min({d[i], 3 + near(x + 1, y, l), 4 + near(x + 1, y + 1, l), 3 + near(x, y + 1, l),
                             4 + near(x - 1, y + 1, l)});
        }
    for (std::size_t i = 0; i < n; ++i) d[i] = (d[i] + 1) / 3;  // whole pixels, rounded
    regions.depthOf.assign(regions.indexOf.size(), 0);
    for (std::size_t i = 0; i < n; ++i) regions.depthOf[static_cast<std::size_t>(label[i])] =
        std::max(regions.depthOf[static_cast<std::size_t>(label[i])], d[i]);
    return regions;
}

ReducedPicture ReducePicture(const common::Picture& picture, const std::vector<common::Colour>& palette,
                             common::Colour canvas, int brushWidth) {
    ReducedPicture reduced{picture.width(), picture.height(), {}};
    const std::size_t n = static_cast<std::size_t>(reduced.width) * reduced.height;
    reduced.index.resize(n);
    // The canvas's colour is the last candidate; the palette's own swatch of that colour is the
    // canvas too, since drawing it would change nothing.
    std::vector<common::Colour> candidates = palette;
    candidates.push_back(canvas & 0xFFFFFF);
    NearestColour nearest(candidates);
    for (std::size_t i = 0; i < n; ++i) {
        const int found = nearest(picture.data()[i]);
        const bool isCanvas = found == static_cast<int>(palette.size()) ||
                              (palette[static_cast<std::size_t>(found)] & 0xFFFFFF) == (canvas & 0xFFFFFF);
        reduced.index[i] = isCanvas ? kCanvasIndex : found;
    }
    const int band = BrushBand(brushWidth);
    if (band == 0 || n == 0) return reduced;
    mergeThinRegions(reduced, band);
    // Parts of a region the brush cannot reach without leaving it (a ragged edge's spikes) go to
    // the regions beside them, which then merge like any sliver.
    if (giveAwayUnreachableParts(reduced, brushWidth)) mergeThinRegions(reduced, band);
    return reduced;
}

}  // namespace drawtool
