#include "drawtool/colour/fill_plan.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>

#include "drawtool/colour/palette.h"
#include "drawtool/preparation/preparation.h"

namespace drawtool {
namespace {

// Frames a swatch click is given: the press and the release in frames of their own, so that
// the page has taken the colour before the next stroke's press.
constexpr std::int64_t kSwatchClickFrames = 2;

// How far along the edge one segment may reach: long enough for straight edges, short enough that
// a chord stays near a bend.
constexpr int kEdgeReach = 24;

}  // namespace

std::vector<LineStroke> TraceEdgeStrokes(const PixelMask& area, PixelMask edge) {
    std::vector<LineStroke> strokes;
    // The next untraced edge pixel beside p, the side neighbours first.
    auto next = [&](Point p) -> std::optional<Point> {
        constexpr int order[8][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}, {1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
        for (const auto& o : order)
            if (edge.at(p.x + o[0], p.y + o[1])) return Point{p.x + o[0], p.y + o[1]};
        return std::nullopt;
    };
    for (int y = 0; y < edge.height(); ++y)
        for (int x = 0; x < edge.width(); ++x) {
            if (!edge.at(x, y)) continue;
            LineStroke stroke;
            Point at{x, y};
            edge.set(x, y, false);
            stroke.vertices.push_back(at);
            for (;;) {
                // Walk the edge ahead (without taking it yet), then go as far along it as a
                // segment on the area reaches.
                std::vector<Point> ahead;
                Point walk = at;
                while (static_cast<int>(ahead.size()) < kEdgeReach) {
                    const auto step = next(walk);
                    if (!step) break;
                    edge.set(step->x, step->y, false);
                    ahead.push_back(*step);
                    walk = *step;
                }
                if (ahead.empty()) break;
                // The chord must also pass within a pixel of the edge pixels it skips: cutting
                // deeper inside would leave the edge beyond them bare.
                auto hugsTheEdge = [&](std::size_t last) {
                    const double dx = ahead[last].x - at.x, dy = ahead[last].y - at.y;
                    const double length = std::sqrt(dx * dx + dy * dy);
                    for (std::size_t k = 0; k < last; ++k) {
                        const double off = std::abs((ahead[k].x - at.x) * dy - (ahead[k].y - at.y) * dx) / length;
                        if (off > 1.0) return false;
                    }
                    return true;
                };
                std::size_t reached = 0;
                for (std::size_t i = ahead.size(); i-- > 0;)
                    if (hugsTheEdge(i) && SegmentStaysOn(area, at, ahead[i])) {
                        reached = i;
                        break;
                    }
                // What lies beyond the reached point goes back to be walked again.
                for (std::size_t i = reached + 1; i < ahead.size(); ++i) edge.set(ahead[i].x, ahead[i].y, true);
                at = ahead[reached];
                stroke.vertices.push_back(at);
            }
            strokes.push_back(std::move(stroke));
        }
    return strokes;
}

std::int32_t ColourPlan::strokeCount() const {
    std::int32_t count = 0;
    for (const ColourPhase& phase : phases) count += static_cast<std::int32_t>(phase.strokes.size());
    return count;
}

std::int64_t ColourPlan::frames() const {
    std::int64_t frames = 0;
    for (const ColourPhase& phase : phases) {
        frames += kSwatchClickFrames;
        for (const LineStroke& stroke : phase.strokes)
            frames += std::max<std::int64_t>(0, static_cast<std::int64_t>(stroke.vertices.size()) - 2);
    }
    return frames;
}

std::vector<LineStroke> FillStrokes(const Regions& regions, int width, int height, int region, int brushWidth) {
    // Beside another region the brush may touch its border pixels by half (they are that
    // region's edge either way); at the picture's edge it must not touch beyond it at all.
    const int reach = BrushReach(brushWidth), band = BrushBand(brushWidth);
    auto fromEdge = [&](int x, int y) { return std::min(std::min(x + 1, y + 1), std::min(width - x, height - y)); };
    auto inner = [&](int x, int y) {
        const std::size_t i = static_cast<std::size_t>(y) * width + x;
        return regions.label[i] == region && regions.distance[i] > band && fromEdge(x, y) > reach;
    };
    // Covered: an inner pixel some stroke's band already paints.
    std::vector<std::uint8_t> covered(static_cast<std::size_t>(width) * height, 0);
    std::vector<LineStroke> strokes;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (!inner(x, y) || covered[static_cast<std::size_t>(y) * width + x]) continue;
            // The band's centre as far down as the brush covers whole, while the column stays inner.
            int row = y;
            while (row - y < band && row + 1 < height && inner(x, row + 1)) ++row;
            int left = x, right = x;
            while (left > 0 && inner(left - 1, row)) --left;
            while (right + 1 < width && inner(right + 1, row)) ++right;
            LineStroke stroke;
            stroke.vertices.push_back({left, row});
            if (right > left) stroke.vertices.push_back({right, row});
            strokes.push_back(std::move(stroke));
            for (int cy = std::max(0, row - band); cy <= std::min(height - 1, row + band); ++cy)
                for (int cx = left; cx <= right; ++cx)
                    if (inner(cx, cy)) covered[static_cast<std::size_t>(cy) * width + cx] = 1;
        }
    // The round ends of the rows leave the region's edge between two rows bare: strokes round
    // the edge of the rows' pixels, each segment on those pixels (a chord may cut a pixel inside,
    // never outside), so that the brush stays as far in as the rows'.
    PixelMask rows(width, height), edge(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (inner(x, y)) rows.set(x, y);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (rows.at(x, y) && (!rows.at(x - 1, y) || !rows.at(x + 1, y) || !rows.at(x, y - 1) || !rows.at(x, y + 1)))
                edge.set(x, y);
    if (reach > 0)
        for (LineStroke& stroke : TraceEdgeStrokes(rows, edge)) strokes.push_back(std::move(stroke));
    return strokes;
}

ColourPlan PlanColourDrawing(const common::Picture& picture, const PixelMask& darkLines,
                             const std::vector<common::Colour>& palette, common::Colour canvas, int brushWidth,
                             const PixelMask& drawable) {
    ColourPlan plan;
    ReducedPicture reduced = ReducePicture(picture, palette, canvas, brushWidth);
    const int w = reduced.width, h = reduced.height;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (!drawable.at(x, y)) reduced.index[static_cast<std::size_t>(y) * w + x] = kCanvasIndex;
    const Regions regions = FindRegions(reduced);

    // Colours by how much they fill, each colour's regions by size, both biggest first.
    std::vector<std::int64_t> areaOf(palette.size(), 0);
    std::vector<int> order(regions.indexOf.size());
    std::iota(order.begin(), order.end(), 0);
    for (std::size_t r = 0; r < regions.indexOf.size(); ++r)
        if (regions.indexOf[r] != kCanvasIndex) areaOf[static_cast<std::size_t>(regions.indexOf[r])] += regions.sizeOf[r];
    std::stable_sort(order.begin(), order.end(), [&](int p, int q) {
        return regions.sizeOf[static_cast<std::size_t>(p)] > regions.sizeOf[static_cast<std::size_t>(q)];
    });
    std::vector<int> colours(palette.size());
    std::iota(colours.begin(), colours.end(), 0);
    std::stable_sort(colours.begin(), colours.end(), [&](int p, int q) {
        return areaOf[static_cast<std::size_t>(p)] > areaOf[static_cast<std::size_t>(q)];
    });
    for (int colour : colours) {
        if (areaOf[static_cast<std::size_t>(colour)] == 0) continue;
        ColourPhase phase{colour, {}};
        for (int region : order) {
            if (regions.indexOf[static_cast<std::size_t>(region)] != colour) continue;
            auto strokes = FillStrokes(regions, w, h, region, brushWidth);
            phase.strokes.insert(phase.strokes.end(), strokes.begin(), strokes.end());
        }
        if (!phase.strokes.empty()) plan.phases.push_back(std::move(phase));
    }

    // The preview: the reduction, then the lines as wide as the brush paints them.
    plan.preview.reset(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int index = reduced.at(x, y);
            plan.preview.setPixel(x, y, index == kCanvasIndex ? canvas : palette[static_cast<std::size_t>(index)]);
        }
    const int darkest = darkestColour(palette);
    // A line's brush reaches beside it: lines are kept where the brush stays on the picture and
    // off what the pen may not touch (a pixel more, as line mode's segments run a pixel beside).
    const int lineReach = BrushReach(brushWidth) + 1;
    PixelMask lines(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!darkLines.at(x, y)) continue;
            bool clear = true;
            for (int dy = -lineReach; dy <= lineReach && clear; ++dy)
                for (int dx = -lineReach; dx <= lineReach && clear; ++dx) clear = drawable.at(x + dx, y + dy);
            if (clear) lines.set(x, y);
        }
    if (darkest >= 0 && lines.count() > 0) {
        ColourPhase phase{darkest, PlanLineStrokes(lines).strokes};
        // In the preview, the lines as the brush paints them along their segments: the pixels
        // whose centre lies within half the width less half a pixel (those it covers whole).
        const double radius = brushWidth / 2.0 - 0.5;
        const common::Colour ink = palette[static_cast<std::size_t>(darkest)];
        auto paintSegment = [&](Point a, Point b) {
            const int r = static_cast<int>(std::ceil(radius));
            const double dx = b.x - a.x, dy = b.y - a.y, length = dx * dx + dy * dy;
            for (int y = std::max(0, std::min(a.y, b.y) - r); y <= std::min(h - 1, std::max(a.y, b.y) + r); ++y)
                for (int x = std::max(0, std::min(a.x, b.x) - r); x <= std::min(w - 1, std::max(a.x, b.x) + r); ++x) {
                    const double t = length > 0 ? std::clamp(((x - a.x) * dx + (y - a.y) * dy) / length, 0.0, 1.0) : 0.0;
                    const double ex = a.x + t * dx - x, ey = a.y + t * dy - y;
                    if (ex * ex + ey * ey <= radius * radius) plan.preview.setPixel(x, y, ink);
                }
        };
        for (const LineStroke& stroke : phase.strokes) {
            paintSegment(stroke.vertices.front(), stroke.vertices.front());
            for (std::size_t i = 1; i < stroke.vertices.size(); ++i) paintSegment(stroke.vertices[i - 1], stroke.vertices[i]);
        }
        // The lines continue the last fill when that was in the darkest colour already.
        if (!plan.phases.empty() && plan.phases.back().swatch == darkest)
            plan.phases.back().strokes.insert(plan.phases.back().strokes.end(), phase.strokes.begin(),
                                              phase.strokes.end());
        else
            plan.phases.push_back(std::move(phase));
    }
    return plan;
}

}  // namespace drawtool
