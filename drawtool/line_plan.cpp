#include "drawtool/line_plan.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>

namespace drawtool {
namespace {

// The walk's neighbour order (columns left to right, each top to bottom), the centre left out.
constexpr int kNeighbours[8][2] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1}, {0, 1}, {1, -1}, {1, 0}, {1, 1}};

// How far a stroke looks, through pixels to be painted, for an unpainted one before it lifts.
constexpr int kTravelRadius = 32;
// How far a segment reaches at most, in pixels along either axis.
constexpr int kSegmentReach = 32;
// The longest segment tried, in pixels along the path, and how many failed tries in a row end
// the search for a longer one.
constexpr int kLongestReach = 1024;
constexpr int kFailedTriesBeforeGivingUp = 8;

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
                if (left_.at(x, y)) plan.strokes.push_back({strokeFrom({x, y})});
        return plan;
    }

    // Few vertices along a path (a way over painted pixels) whose segments stay on paint and
    // surely paint its fresh pixels: from each vertex, the farthest pixel a segment still serves.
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

    // Marks what the segment a-b surely paints as painted; returns how many were still unpainted.
    int paintSegment(Point a, Point b) {
        int newly = 0;
        ForEachSegmentPixel(a, b, [&](Point p, bool sure) {
            if (sure && left_.at(p)) {
                left_.set(p.x, p.y, false);
                ++newly;
            }
        });
        return newly;
    }

    // The segment from `from` that surely paints the most unpainted pixels, ending on one of them
    // within the reach; the nearer end among equals. Nothing when no straight segment on the
    // pixels to paint reaches an unpainted one.
    bool bestSegment(Point from, Point& to) const {
        int bestGain = 0, bestLength = 0;
        const int left = std::max(0, from.x - kSegmentReach), right = std::min(paint_.width() - 1, from.x + kSegmentReach);
        const int top = std::max(0, from.y - kSegmentReach), bottom = std::min(paint_.height() - 1, from.y + kSegmentReach);
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x) {
                if (!left_.at(x, y)) continue;
                const int length = std::max(std::abs(x - from.x), std::abs(y - from.y));
                if (length + 1 < bestGain) continue;  // cannot paint more than its length
                int gain = 0;
                bool stays = true;
                ForEachSegmentPixel(from, {x, y}, [&](Point p, bool sure) {
                    if (!paint_.at(p)) return stays = false;
                    gain += sure && left_.at(p);
                    return true;
                });
                if (stays && (gain > bestGain || (gain == bestGain && length < bestLength))) {
                    bestGain = gain;
                    bestLength = length;
                    to = {x, y};
                }
            }
        return bestGain > 0;
    }

    // A stroke as vertices: from each, the segment that paints the most; where none reaches an
    // unpainted pixel, a way over painted pixels to the nearest one when that costs no more
    // frames than a lift.
    std::vector<Point> strokeFrom(Point start) {
        std::vector<Point> vertices{start};
        left_.set(start.x, start.y, false);
        for (;;) {
            const Point at = vertices.back();
            Point to;
            if (bestSegment(at, to)) {
                paintSegment(at, to);
                vertices.push_back(to);
                continue;
            }
            const std::vector<Point> way = wayToUnpainted(at);
            if (way.empty()) break;
            std::vector<PathPixel> travel{{at, false}};
            for (std::size_t i = 0; i < way.size(); ++i) travel.push_back({way[i], i + 1 == way.size()});
            const std::vector<Point> travelVertices = Simplify(travel);
            if (static_cast<int>(travelVertices.size()) - 1 > kFramesPerPenLift) break;
            for (std::size_t i = 1; i < travelVertices.size(); ++i) {
                paintSegment(travelVertices[i - 1], travelVertices[i]);
                vertices.push_back(travelVertices[i]);
            }
        }
        return vertices;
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
