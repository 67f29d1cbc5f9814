#include "drawtool/line_plan.h"

#include <cmath>
#include <cstdint>
#include <deque>

namespace drawtool {
namespace {

// The walk's neighbour order (columns left to right, each top to bottom), the centre left out.
constexpr int kNeighbours[8][2] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1}, {0, 1}, {1, -1}, {1, 0}, {1, 1}};

// How far a stroke looks, through pixels to be painted, for an unpainted one before it lifts.
constexpr int kTravelRadius = 32;
// The longest segment tried, in pixels along the path, and how many failed tries in a row end
// the search for a longer one.
constexpr int kLongestReach = 1024;
constexpr int kFailedTriesBeforeGivingUp = 8;
// The heading of a walk is taken over this many of its last pixels, so that a staircase of
// single steps still reads as one direction.
constexpr int kHeadingPixels = 4;

struct PathPixel {
    Point at;
    bool fresh;  // painted first here: a segment must surely paint it
};

class Planner {
public:
    explicit Planner(const PixelMask& paint)
        : paint_(paint),
          left_(paint),
          searchStamp_(static_cast<std::size_t>(paint.width()) * paint.height(), 0),
          searchParent_(searchStamp_.size(), 0) {}

    LinePlan plan() {
        LinePlan plan;
        for (int x = 0; x < paint_.width(); ++x)
            for (int y = 0; y < paint_.height(); ++y)
                if (left_.at(x, y)) plan.strokes.push_back({Simplify(walkFrom({x, y}))});
        return plan;
    }

    // The fewest vertices along path whose segments stay on paint and surely paint its fresh
    // pixels: from each vertex, the farthest pixel that a straight segment still serves.
    std::vector<Point> Simplify(const std::vector<PathPixel>& path) const {
        std::vector<Point> vertices{path.front().at};
        const int n = static_cast<int>(path.size());
        int from = 0;
        while (from < n - 1) {
            int best = from + 1;  // neighbours always serve
            int failed = 0;
            for (int to = from + 2; to < n && to - from <= kLongestReach; ++to) {
                if (serves(path, from, to)) {
                    best = to;
                    failed = 0;
                } else if (++failed >= kFailedTriesBeforeGivingUp) {
                    break;
                }
            }
            vertices.push_back(path[best].at);
            from = best;
        }
        return vertices;
    }

private:
    bool serves(const std::vector<PathPixel>& path, int from, int to) const {
        const Point a = path[from].at, b = path[to].at;
        for (int k = from + 1; k < to; ++k)
            if (path[k].fresh && !SegmentSurelyPaints(a, b, path[k].at)) return false;
        return SegmentStaysOn(paint_, a, b);
    }

    // Unpainted neighbours of p.
    int onward(Point p) const {
        int count = 0;
        for (const auto& o : kNeighbours) count += left_.at(p.x + o[0], p.y + o[1]);
        return count;
    }

    // The next pixel of a walk: the unpainted neighbour with the fewest unpainted neighbours of
    // its own (a pixel that would be stranded goes first), then the one straightest ahead.
    bool nextStep(const std::vector<PathPixel>& path, Point& next) const {
        const Point at = path.back().at;
        const Point back = path[path.size() > kHeadingPixels ? path.size() - 1 - kHeadingPixels : 0].at;
        const double hx = at.x - back.x, hy = at.y - back.y;
        const double headingLength = std::hypot(hx, hy);
        bool found = false;
        int bestOnward = 0;
        double bestAhead = 0;
        for (const auto& o : kNeighbours) {
            const Point candidate{at.x + o[0], at.y + o[1]};
            if (!left_.at(candidate)) continue;
            const int candidateOnward = onward(candidate);
            const double ahead = headingLength > 0 ? (hx * o[0] + hy * o[1]) / (headingLength * std::hypot(o[0], o[1])) : 0;
            if (!found || candidateOnward < bestOnward || (candidateOnward == bestOnward && ahead > bestAhead + 1e-9)) {
                found = true;
                bestOnward = candidateOnward;
                bestAhead = ahead;
                next = candidate;
            }
        }
        return found;
    }

    // The shortest way through pixels to be painted from `from` to the nearest unpainted one
    // within the travel radius, that pixel last; empty when there is none.
    std::vector<Point> wayToUnpainted(Point from) {
        ++stamp_;
        std::deque<Point> queue{from};
        searchStamp_[paint_.index(from.x, from.y)] = stamp_;
        while (!queue.empty()) {
            const Point p = queue.front();
            queue.pop_front();
            for (const auto& o : kNeighbours) {
                const Point q{p.x + o[0], p.y + o[1]};
                if (!paint_.at(q) || std::abs(q.x - from.x) > kTravelRadius || std::abs(q.y - from.y) > kTravelRadius)
                    continue;
                const std::size_t i = paint_.index(q.x, q.y);
                if (searchStamp_[i] == stamp_) continue;
                searchStamp_[i] = stamp_;
                searchParent_[i] = static_cast<std::uint32_t>(paint_.index(p.x, p.y));
                if (left_.at(q)) {
                    std::vector<Point> way;
                    for (std::size_t j = i; j != paint_.index(from.x, from.y); j = searchParent_[j])
                        way.push_back({static_cast<int>(j % paint_.width()), static_cast<int>(j / paint_.width())});
                    return {way.rbegin(), way.rend()};
                }
                queue.push_back(q);
            }
        }
        return {};
    }

    std::vector<PathPixel> walkFrom(Point start) {
        std::vector<PathPixel> path{{start, true}};
        left_.set(start.x, start.y, false);
        for (;;) {
            Point next;
            if (nextStep(path, next)) {
                path.push_back({next, true});
                left_.set(next.x, next.y, false);
                continue;
            }
            // A dead end: run on over painted pixels to the next unpainted one when that takes
            // no more frames than a lift would.
            const std::vector<Point> way = wayToUnpainted(path.back().at);
            if (way.empty()) break;
            std::vector<PathPixel> travel{{path.back().at, false}};
            for (std::size_t i = 0; i < way.size(); ++i) travel.push_back({way[i], i + 1 == way.size()});
            if (static_cast<int>(Simplify(travel).size()) - 1 > kFramesPerPenLift) break;
            path.insert(path.end(), travel.begin() + 1, travel.end());
            left_.set(way.back().x, way.back().y, false);
        }
        return path;
    }

    const PixelMask& paint_;
    PixelMask left_;  // still to be painted
    std::vector<std::uint32_t> searchStamp_;
    std::vector<std::uint32_t> searchParent_;
    std::uint32_t stamp_ = 0;
};

}  // namespace

std::int64_t LinePlan::frames() const {
    std::int64_t frames = 0;
    for (const LineStroke& stroke : strokes)
        frames += static_cast<std::int64_t>(stroke.vertices.size()) - 1 + kFramesPerPenLift;
    return frames;
}

LinePlan PlanLineStrokes(const PixelMask& paint) { return Planner(paint).plan(); }

}  // namespace drawtool
