// Picture loading and preparation.
//
// The sweeps are specified pixel by pixel; they run here on bit planes, 64 pixels to a word,
// and give the same pixels:
// - Binarisation compares 299 R + 587 G + 114 B with the one bound that "luminance <= threshold"
//   means, so no division and no rounding happens per pixel.
// - HollowOut: a pixel is removed exactly when it is in the interior range and its 3x3 block is
//   all dark-or-marked, and every pixel that holds the mark colour is whitened. The block test
//   is three shifted ANDs on the plane of dark-or-marked pixels, taken from the picture as it
//   was before the sweep.
// - ThinLines: each sub-pass evaluates the Zhang-Suen conditions for 64 pixels at once with
//   bitwise logic on the plane as it was when the sub-pass began, and removes the result after
//   the sub-pass. A word of pixels is evaluated again under a sub-pass only when a pixel in its
//   3 x 66 neighbourhood was removed since its last evaluation under that sub-pass (the test of
//   a pixel depends only on its eight neighbours), so after the first round the work follows
//   the shrinking outlines. The removed pixels are painted white at the end, in picture order.
// The planes and their bookkeeping take about 1/15 of the picture's own memory.
#include "drawtool/preparation.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "common/bmp.h"
#include "common/jpeg.h"
#include "common/luminance.h"

namespace drawtool {

using common::Colour;
using common::Picture;

namespace {

// ---------------------------------------------------------------------------------------------
// Bit planes

// Pixel (x, y) is bit x % 64 of word x / 64 of row y. Every row has one zero word before and
// after it, and there is one zero row above and below the picture, so that the neighbours of
// every pixel are at hand and positions outside the picture read as 0.
struct Plane {
    int width = 0;
    int height = 0;
    int words = 0;         // words per row that hold pixels
    std::size_t stride = 0;  // words + 2
    std::vector<std::uint64_t> bits;

    void reset(int w, int h) {
        width = w;
        height = h;
        words = (w + 63) / 64;
        stride = static_cast<std::size_t>(words) + 2;
        bits.assign(stride * (static_cast<std::size_t>(h) + 2), 0);
    }
    // Index of word j of row y.
    std::size_t index(int y, int j) const { return (static_cast<std::size_t>(y) + 1) * stride + 1 + j; }
    std::uint64_t* row(int y) { return bits.data() + index(y, 0); }
};

// A word of pixels with the bits to clear in it.
struct WordBits {
    std::size_t index;
    std::uint64_t bits;
};

// "luminance(c) <= threshold" is "299 R + 587 G + 114 B < limit" (an exact half rounds to the
// even integer: 1000 t + 500 still rounds down to t when t is even).
int darkLimit(int threshold) {
    const int t = std::clamp(threshold, -1, 256);
    return 1000 * t + ((t & 1) == 0 ? 501 : 500);
}

inline int weightedSum(Colour c) {
    return 299 * static_cast<int>(c & 0xFF) + 587 * static_cast<int>((c >> 8) & 0xFF) +
           114 * static_cast<int>((c >> 16) & 0xFF);
}

// The three classifications, each for up to 64 pixels: bit k of the result for src[k].
enum class Classify { Binarise, Foreground, DarkOrMark };

#if defined(__SSE2__)
struct Lanes {
    __m128i rbMask = _mm_set1_epi32(0x00FF00FF);
    __m128i byteMask = _mm_set1_epi32(0xFF);
    __m128i weightRB = _mm_set1_epi32((114 << 16) | 299);
    __m128i weightG = _mm_set1_epi32(587);
    __m128i white = _mm_set1_epi32(static_cast<int>(common::kWhite));
    __m128i mark = _mm_set1_epi32(static_cast<int>(common::kMark));
    __m128i zero = _mm_setzero_si128();
    __m128i limit;
    explicit Lanes(int lim) : limit(_mm_set1_epi32(lim)) {}

    __m128i dark(__m128i v) const {
        const __m128i rb = _mm_and_si128(v, rbMask);
        const __m128i g = _mm_and_si128(_mm_srli_epi32(v, 8), byteMask);
        const __m128i sum = _mm_add_epi32(_mm_madd_epi16(rb, weightRB), _mm_madd_epi16(g, weightG));
        return _mm_cmplt_epi32(sum, limit);
    }
};
inline std::uint64_t maskBits(__m128i m) {
    return static_cast<std::uint64_t>(_mm_movemask_ps(_mm_castsi128_ps(m)));
}
#endif

// Classifies n <= 64 pixels. Binarise also writes black or white back; `marks` receives the bits
// of pixels holding exactly the mark colour (Foreground, DarkOrMark).
template <Classify kind>
inline std::uint64_t classify(Colour* src, int n, int limit, std::uint64_t* marks) {
    std::uint64_t bits = 0;
    std::uint64_t marked = 0;
    int k = 0;
#if defined(__SSE2__)
    const Lanes lanes(limit);
    for (; k + 4 <= n; k += 4) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + k));
        if constexpr (kind == Classify::Binarise) {
            const __m128i d = lanes.dark(v);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(src + k), _mm_andnot_si128(d, lanes.white));
            bits |= maskBits(d) << k;
        } else if constexpr (kind == Classify::Foreground) {
            const __m128i m = _mm_cmpeq_epi32(v, lanes.mark);
            bits |= maskBits(_mm_or_si128(_mm_cmpeq_epi32(v, lanes.zero), m)) << k;
            marked |= maskBits(m) << k;
        } else {
            const __m128i m = _mm_cmpeq_epi32(v, lanes.mark);
            bits |= maskBits(_mm_or_si128(lanes.dark(v), m)) << k;
            marked |= maskBits(m) << k;
        }
    }
#endif
    for (; k < n; ++k) {
        const Colour v = src[k];
        const std::uint64_t bit = std::uint64_t{1} << k;
        if constexpr (kind == Classify::Binarise) {
            const bool d = weightedSum(v) < limit;
            src[k] = d ? common::kBlack : common::kWhite;
            if (d) bits |= bit;
        } else if constexpr (kind == Classify::Foreground) {
            if (v == common::kBlack || v == common::kMark) bits |= bit;
            if (v == common::kMark) marked |= bit;
        } else {
            if (weightedSum(v) < limit || v == common::kMark) bits |= bit;
            if (v == common::kMark) marked |= bit;
        }
    }
    if (marks) *marks = marked;
    return bits;
}

// Fills the plane from the picture; the words holding marked pixels go to `marks`.
template <Classify kind>
void pack(Picture& picture, int limit, Plane& plane, std::vector<WordBits>* marks) {
    plane.reset(picture.width(), picture.height());
    const int w = picture.width();
    for (int y = 0; y < picture.height(); ++y) {
        Colour* src = picture.row(y);
        std::uint64_t* dst = plane.row(y);
        for (int j = 0; j < plane.words; ++j) {
            const int n = std::min(64, w - 64 * j);
            std::uint64_t marked = 0;
            dst[j] = classify<kind>(src + 64 * j, n, limit, marks ? &marked : nullptr);
            if (marked) marks->push_back({plane.index(y, j), marked});
        }
    }
}

// Paints the given bits of word `index` white in the picture.
inline void whiten(Picture& picture, const Plane& plane, std::size_t index, std::uint64_t bits) {
    const std::size_t y = index / plane.stride - 1;
    const std::size_t j = index % plane.stride - 1;
    Colour* px = picture.row(static_cast<int>(y)) + 64 * j;
    if (bits == ~std::uint64_t{0}) {
        std::fill(px, px + 64, common::kWhite);
        return;
    }
    for (; bits; bits &= bits - 1) px[__builtin_ctzll(bits)] = common::kWhite;
}

// ---------------------------------------------------------------------------------------------
// Hollow

// Removes (from the plane, and paints white in the picture) every pixel whose 3x3 block is all
// set in the plane as it was before. The zero border of the plane keeps the outermost rows and
// columns of the picture out of it.
void hollowPlane(Plane& plane, Picture& picture) {
    const int words = plane.words;
    // Horizontal 3-AND of one row (with its padding words at [-1] and [words]).
    auto horizontal = [words](const std::uint64_t* r, std::uint64_t* out) {
        for (int j = 0; j < words; ++j) {
            const std::uint64_t c = r[j];
            out[j] = c & ((c << 1) | (r[j - 1] >> 63)) & ((c >> 1) | (r[j + 1] << 63));
        }
    };
    // Horizontal ANDs of the rows above, at and below the current one, each taken before its row
    // loses any pixel; index j + 1 holds word j.
    std::vector<std::uint64_t> hAbove(plane.stride, 0), hHere(plane.stride, 0), hBelow(plane.stride, 0);
    horizontal(plane.row(0), hHere.data() + 1);
    for (int y = 0; y < plane.height; ++y) {
        if (y + 1 < plane.height) {
            horizontal(plane.row(y + 1), hBelow.data() + 1);
        } else {
            std::fill(hBelow.begin(), hBelow.end(), 0);
        }
        std::uint64_t* r = plane.row(y);
        for (int j = 0; j < words; ++j) {
            const std::uint64_t interior = hAbove[j + 1] & hHere[j + 1] & hBelow[j + 1];
            if (interior) {
                r[j] &= ~interior;
                whiten(picture, plane, plane.index(y, j), interior);
            }
        }
        std::swap(hAbove, hHere);
        std::swap(hHere, hBelow);
    }
}

// ---------------------------------------------------------------------------------------------
// Thinning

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

void thinPlane(Plane& plane, Picture& picture, const std::vector<WordBits>& marks) {
    Thinner(plane, picture).run(marks);
}

std::string lowerSuffix(const std::string& path) {
    // The last four characters (the whole text when shorter), ASCII letters lower-cased. The
    // path is UTF-8; characters, not bytes, are counted.
    std::size_t start = path.size();
    int characters = 0;
    while (start > 0 && characters < 4) {
        --start;
        if ((static_cast<unsigned char>(path[start]) & 0xC0) != 0x80) ++characters;
    }
    std::string suffix = path.substr(start);
    for (char& ch : suffix)
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    return suffix;
}

}  // namespace

// ---------------------------------------------------------------------------------------------

void LoadPicture(DrawToolState& state, Picture& picture) {
    if (state.picturePath.empty()) return;
    const std::string suffix = lowerSuffix(state.picturePath);
    if (suffix == ".bmp") {
        picture = common::readBmpFile(state.picturePath);  // throws; the picture stays as it was
    } else if (suffix == ".jpg") {
        Picture decoded;
        if (common::decodeJpegFile(state.picturePath, decoded)) {
            picture = std::move(decoded);
        } else {
            state.appendLog("jpg转换格式失败");
        }
    } else {
        state.appendLog("仅支持bmp和jpg格式");
    }
}

bool IsDark(const DrawToolState& state, Colour colour) { return common::luminance(colour) <= state.threshold; }

Picture& PreparePicture(DrawToolState& state, Picture& picture) {
    if (picture.empty()) return picture;
    const bool lines = state.hollow || state.thin;
    Plane plane;  // the black pixels, when hollow or thin follow
    bool planeReady = false;
    try {
        const int limit = darkLimit(state.threshold);
        if (lines) {
            pack<Classify::Binarise>(picture, limit, plane, nullptr);
            planeReady = true;
        } else {
            for (int y = 0; y < picture.height(); ++y) {
                Colour* row = picture.row(y);
                for (int x = 0; x < picture.width(); x += 64) {
                    classify<Classify::Binarise>(row + x, std::min(64, picture.width() - x), limit, nullptr);
                }
            }
        }
    } catch (const std::exception&) {
        state.appendLog("处理灰度出错");
    }
    // After binarising, dark is black and nothing holds the mark colour (with the threshold at 255
    // everything is black), so the black plane serves both line options as it is.
    if (state.hollow) {
        if (planeReady) {
            hollowPlane(plane, picture);
        } else {
            HollowOut(state, picture);
        }
    }
    if (state.thin) {
        if (planeReady) {
            thinPlane(plane, picture, {});
        } else {
            ThinLines(picture);
        }
    }
    return picture;
}

void HollowOut(const DrawToolState& state, Picture& picture) {
    if (picture.empty()) return;
    Plane plane;
    std::vector<WordBits> marks;
    pack<Classify::DarkOrMark>(picture, darkLimit(state.threshold), plane, &marks);
    hollowPlane(plane, picture);
    // The clearing sweep also whitens pixels that came with the mark colour.
    for (const WordBits& m : marks) whiten(picture, plane, m.index, m.bits);
}

bool IsInterior(const DrawToolState& state, const Picture& picture, int x, int y) {
    int count = 0;
    for (int i = x - 1; i <= x + 1; ++i)
        for (int j = y - 1; j <= y + 1; ++j) {
            if (!picture.contains(i, j)) continue;
            const Colour c = picture.pixel(i, j);
            if (IsDark(state, c) || c == common::kMark) ++count;
        }
    return count == 9;
}

Picture& ThinLines(Picture& picture) {
    if (picture.empty()) return picture;
    Plane plane;
    std::vector<WordBits> marks;
    pack<Classify::Foreground>(picture, 0, plane, &marks);
    thinPlane(plane, picture, marks);
    return picture;
}

bool MayDelete(const std::array<int, 10>& p, bool firstSubPass) {
    int b = 0;
    for (int k = 2; k <= 9; ++k) b += p[k] != 0;
    int a = 0;
    for (int k = 2; k <= 9; ++k) {
        const int next = k == 9 ? 2 : k + 1;
        if (p[k] == 0 && p[next] != 0) ++a;
    }
    if (b < 2 || b > 6 || a != 1) return false;
    const bool on2 = p[2] != 0, on4 = p[4] != 0, on6 = p[6] != 0, on8 = p[8] != 0;
    if (firstSubPass) return !(on2 && on4 && on6) && !(on4 && on6 && on8);
    return !(on2 && on4 && on8) && !(on2 && on6 && on8);
}

}  // namespace drawtool
