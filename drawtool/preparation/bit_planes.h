#pragma once
// The drawing tool's pictures as bit planes, 64 pixels to a word, for the sweeps of the
// preparation: a plane is packed from a picture by one of three classifications, and the pixels
// the sweeps remove are painted white back in the picture.
//
// - Binarisation compares 299 R + 587 G + 114 B with the one bound that "luminance <= threshold"
//   means, so no division and no rounding happens per pixel.
// - The hollow sweep removes a pixel exactly when its 3x3 block is all set: three shifted ANDs on
//   the plane of dark-or-marked pixels, taken from the picture as it was before the sweep.
// The planes and their bookkeeping take about 1/15 of the picture's own memory.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "common/picture.h"

namespace drawtool {

using common::Colour;
using common::Picture;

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
inline int darkLimit(int threshold) {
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

// Removes (from the plane, and paints white in the picture) every pixel whose 3x3 block is all
// set in the plane as it was before. The zero border of the plane keeps the outermost rows and
// columns of the picture out of it.
void hollowPlane(Plane& plane, Picture& picture);

}  // namespace drawtool
