#include "drawtool/line_mode/line_plan.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <span>

namespace drawtool {
namespace {

// A pixel and its four side neighbours: what lies within 1 px of it.
constexpr int kWithinOne[5][2] = {{0, 0}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}};

// How many positions in a row a page may miss (join into the next one) with the line it then
// draws still beside the picture: a page that stalls for up to three frames.
constexpr std::size_t kMergedPositions = 2;

// How far a segment reaches at most, in pixels along either axis: far enough for the long
// straight runs of a drawing, near enough to keep the plan quick.
constexpr int kSegmentReach = 40;

class Planner {
public:
    explicit Planner(const PixelMask& paint)
        : paint_(paint),
          left_(paint),
          stamp_(static_cast<std::size_t>(paint.width()) * paint.height(), 0) {}

    LinePlan plan() {
        LinePlan plan;
        for (int x = 0; x < paint_.width(); ++x)
            for (int y = 0; y < paint_.height(); ++y)
                if (left_.at(x, y)) plan.strokes.push_back({strokeFrom({x, y})});
        return plan;
    }

private:
    // From each vertex the segment that reaches the most pixels still to be reached; a stroke
    // ends where none reaches any.
    std::vector<Point> strokeFrom(Point start) {
        std::vector<Point> vertices{start};
        reach(start, start);  // the press paints its pixel
        for (;;) {
            // The vertices a merged frame may join the next one to: the last kMergedPositions
            // before the current one.
            const std::size_t n = vertices.size();
            const std::span<const Point> before(vertices.data() + (n - 1 - std::min<std::size_t>(n - 1, kMergedPositions)),
                                                std::min<std::size_t>(n - 1, kMergedPositions));
            const std::optional<Point> to = bestSegment(before, vertices.back());
            if (!to) break;
            reach(vertices.back(), *to);
            vertices.push_back(*to);
        }
        return vertices;
    }

    // Calls visit(q) once for each picture pixel within 1 px of what the segment a-b surely paints.
    template <typename Visit>
    void forEachReached(Point a, Point b, Visit visit) {
        ++round_;
        ForEachSegmentPixel(a, b, [&](Point p, bool sure) {
            if (!sure) return;
            for (const auto& o : kWithinOne) {
                const Point q{p.x + o[0], p.y + o[1]};
                if (!paint_.at(q)) continue;
                std::uint32_t& seen = stamp_[paint_.index(q.x, q.y)];
                if (seen == round_) continue;
                seen = round_;
                visit(q);
            }
        });
    }

    void reach(Point a, Point b) {
        forEachReached(a, b, [&](Point q) { left_.set(q.x, q.y, false); });
    }

    int gain(Point a, Point b) {
        int gained = 0;
        forEachReached(a, b, [&](Point q) { gained += left_.at(q); });
        return gained;
    }

    // How many of the pixels the segment a-b surely paints are picture pixels.
    int onPicture(Point a, Point b) const {
        int on = 0;
        ForEachSegmentPixel(a, b, [&](Point p, bool sure) { on += sure && paint_.at(p); });
        return on;
    }

    // The end (a picture pixel within the reach) of the segment from `from` that reaches the most
    // pixels still to be reached; among equals the one that paints more of the picture's own
    // pixels, then the farther. The segment and the chords from the vertices before it (that a
    // page missing frames joins to its end) stay beside the picture. Nothing when no such
    // segment gains a pixel.
    std::optional<Point> bestSegment(std::span<const Point> before, Point from) {
        int bestGain = 0, bestOn = 0, bestLength = 0;
        std::optional<Point> best;
        const int left = std::max(0, from.x - kSegmentReach), right = std::min(paint_.width() - 1, from.x + kSegmentReach);
        const int top = std::max(0, from.y - kSegmentReach), bottom = std::min(paint_.height() - 1, from.y + kSegmentReach);
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x) {
                const Point to{x, y};
                if (!paint_.at(to) || to == from) continue;
                const int length = std::max(std::abs(x - from.x), std::abs(y - from.y));
                // A segment reaches at most three pixels across per step, and two beyond its ends.
                if (3 * (length + 1) + 2 < bestGain) continue;
                if (!SegmentStaysBeside(paint_, from, to)) continue;
                const int gained = gain(from, to);
                if (gained == 0 || gained < bestGain) continue;
                const int on = onPicture(from, to);
                if (gained == bestGain && (on < bestOn || (on == bestOn && length <= bestLength))) continue;
                if (!std::all_of(before.begin(), before.end(),
                                 [&](Point b) { return SegmentStaysBeside(paint_, b, to); }))
                    continue;
                bestGain = gained;
                bestOn = on;
                bestLength = length;
                best = to;
            }
        return best;
    }

    const PixelMask& paint_;
    PixelMask left_;        // picture pixels no segment has come within 1 px of yet
    std::vector<std::uint32_t> stamp_;
    std::uint32_t round_ = 0;
};

}  // namespace

bool SegmentStaysBeside(const PixelMask& paint, Point a, Point b) {
    const bool xMajor = std::abs(b.x - a.x) >= std::abs(b.y - a.y);
    bool stays = true;
    ForEachSegmentPixel(a, b, [&](Point p, bool) {
        stays = paint.at(p) || (a != b && (xMajor ? paint.at(p.x, p.y - 1) || paint.at(p.x, p.y + 1)
                                                  : paint.at(p.x - 1, p.y) || paint.at(p.x + 1, p.y)));
        return stays;
    });
    return stays;
}

PixelMask WithinOnePixel(const PixelMask& paint) {
    PixelMask near(paint.width(), paint.height());
    for (int y = 0; y < paint.height(); ++y)
        for (int x = 0; x < paint.width(); ++x)
            for (const auto& o : kWithinOne)
                if (paint.at(x + o[0], y + o[1])) {
                    near.set(x, y);
                    break;
                }
    return near;
}

std::int64_t LinePlan::frames() const {
    std::int64_t frames = 0;
    for (const LineStroke& stroke : strokes)
        frames += std::max<std::int64_t>(0, static_cast<std::int64_t>(stroke.vertices.size()) - 2);
    return frames;
}

LinePlan PlanLineStrokes(const PixelMask& paint) { return Planner(paint).plan(); }

}  // namespace drawtool
