// Zhang-Suen thinning on a bit plane. Each sub-pass evaluates the conditions for 64 pixels at
// once with bitwise logic on the plane as it was when the sub-pass began, and removes the result
// after the sub-pass. A word of pixels is evaluated again under a sub-pass only when a pixel in
// its 3 x 66 neighbourhood was removed since its last evaluation under that sub-pass (the test of
// a pixel depends only on its eight neighbours), so after the first round the work follows the
// shrinking outlines. The removed pixels are painted white at the end, in picture order.
#include "drawtool/preparation/thinning.h"

namespace drawtool {
namespace {

// Zhang-Suen deletion test for the 64 pixels of word i (the whole sub-pass reads the plane as it
// was when the sub-pass began). Returns the pixels to remove.
inline std::uint64_t deletable(const std::uint64_t* b, std::size_t i, std::size_t s, bool first) {
    const std::uint64_t c = b[i];
    if (c == 0) return 0;
    const std::uint64_t n = b[i - s], nl = b[i - s - 1], nr = b[i - s + 1];
    const std::uint64_t l = b[i - 1], r = b[i + 1];
    const std::uint64_t so = b[i + s], sl = b[i + s - 1], sr = b[i + s + 1];
    const std::uint64_t p2 = n;
    const std::uint64_t p3 = (n >> 1) | (nr << 63);
    const std::uint64_t p4 = (c >> 1) | (r << 63);
    const std::uint64_t p5 = (so >> 1) | (sr << 63);
    const std::uint64_t p6 = so;
    const std::uint64_t p7 = (so << 1) | (sl >> 63);
    const std::uint64_t p8 = (c << 1) | (l >> 63);
    const std::uint64_t p9 = (n << 1) | (nl >> 63);
    // A = 1: exactly one 0 -> 1 step in the cycle P2 P3 ... P9 P2.
    const std::uint64_t t[8] = {~p2 & p3, ~p3 & p4, ~p4 & p5, ~p5 & p6, ~p6 & p7, ~p7 & p8, ~p8 & p9, ~p9 & p2};
    std::uint64_t one = t[0], two = 0;
    for (int k = 1; k < 8; ++k) {
        two |= one & t[k];
        one |= t[k];
    }
    const std::uint64_t singleRun = one & ~two;
    // With one run of foreground neighbours, 2 <= B <= 6 says the run is neither 1 long (it has
    // two neighbouring foreground pixels) nor 7 long (the background has two neighbouring ones).
    const std::uint64_t pairOfOnes =
        (p2 & p3) | (p3 & p4) | (p4 & p5) | (p5 & p6) | (p6 & p7) | (p7 & p8) | (p8 & p9) | (p9 & p2);
    const std::uint64_t noPairOfZeros =
        (p2 | p3) & (p3 | p4) & (p4 | p5) & (p5 | p6) & (p6 | p7) & (p7 | p8) & (p8 | p9) & (p9 | p2);
    const std::uint64_t side = first ? ~(p4 & p6 & (p2 | p8)) : ~(p2 & p8 & (p4 | p6));
    return c & singleRun & pairOfOnes & ~noPairOfZeros & side;
}

class Thinner {
public:
    Thinner(Plane& plane, Picture& picture) : plane_(plane), picture_(picture), original_(plane.bits) {
        const std::size_t total = plane.bits.size();
        for (auto& d : dirty_) d.assign((total + 63) / 64, 0);
        // Every word of the picture is due for both sub-passes.
        for (int y = 0; y < plane.height; ++y)
            for (int j = 0; j < plane.words; ++j) {
                const std::size_t i = plane.index(y, j);
                if (plane.bits[i]) {
                    dirty_[0][i >> 6] |= std::uint64_t{1} << (i & 63);
                    dirty_[1][i >> 6] |= std::uint64_t{1} << (i & 63);
                }
            }
    }

    // The rounds of Zhang-Suen; `marks` are pixels of the mark colour, foreground until the first
    // clearing sweep, which paints them white whether or not they were deletable.
    void run(const std::vector<WordBits>& marks) {
        bool changed;
        bool firstRound = true;
        do {
            changed = subPass(true, firstRound ? &marks : nullptr);
            changed = subPass(false, nullptr) || changed;
            firstRound = false;
        } while (changed);
        // Every removed pixel (deletable or of the mark colour) turns white, in picture order.
        for (int y = 0; y < plane_.height; ++y)
            for (int j = 0; j < plane_.words; ++j) {
                const std::size_t i = plane_.index(y, j);
                const std::uint64_t gone = original_[i] & ~plane_.bits[i];
                if (gone) whiten(picture_, plane_, i, gone);
            }
    }

private:
    bool subPass(bool first, const std::vector<WordBits>* marks) {
        std::vector<std::uint64_t>& due = dirty_[first ? 0 : 1];
        const std::uint64_t* b = plane_.bits.data();
        const std::size_t s = plane_.stride;
        removals_.clear();
        for (std::size_t dw = 0; dw < due.size(); ++dw) {
            std::uint64_t m = due[dw];
            if (!m) continue;
            due[dw] = 0;
            for (; m; m &= m - 1) {
                const std::size_t i = (dw << 6) | static_cast<std::size_t>(__builtin_ctzll(m));
                const std::uint64_t d = deletable(b, i, s, first);
                if (d) removals_.push_back({i, d});
            }
        }
        if (marks) removals_.insert(removals_.end(), marks->begin(), marks->end());
        bool changed = false;
        for (const WordBits& r : removals_) {
            const std::uint64_t gone = plane_.bits[r.index] & r.bits;
            if (!gone) continue;
            changed = true;
            plane_.bits[r.index] &= ~gone;
            touch(r.index, gone);
        }
        return changed;
    }

    // The words whose pixels have a removed pixel among their neighbours are due again.
    void touch(std::size_t i, std::uint64_t gone) {
        const std::size_t s = plane_.stride;
        const bool left = gone & 1;                   // pixel 0 neighbours the word to the left
        const bool right = gone >> 63;                // pixel 63 neighbours the word to the right
        for (std::size_t centre : {i - s, i, i + s}) {
            mark(centre);
            if (left) mark(centre - 1);
            if (right) mark(centre + 1);
        }
    }
    void mark(std::size_t i) {
        const std::uint64_t bit = std::uint64_t{1} << (i & 63);
        dirty_[0][i >> 6] |= bit;
        dirty_[1][i >> 6] |= bit;
    }

    Plane& plane_;
    Picture& picture_;
    const std::vector<std::uint64_t> original_;  // the plane before the first round
    std::vector<std::uint64_t> dirty_[2];
    std::vector<WordBits> removals_;
};

}  // namespace

void thinPlane(Plane& plane, Picture& picture, const std::vector<WordBits>& marks) {
    Thinner(plane, picture).run(marks);
}

}  // namespace drawtool
