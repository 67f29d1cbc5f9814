/*
 * Decides about pixels one by one and writes the outcome into the picture it was given. Darkness
 * by luminance drives the binarising and the interior test, while thinning looks only at exact
 * black and the mark colour 0x0000FF. Hollowing and thinning share one device: a pixel to be
 * removed is first painted with the mark, which still counts as present for its neighbours, and
 * turned white only after the scan. The scan order therefore does not affect the result, and marks
 * already in the input turn white as well.
 */
#pragma once
// The step-by-step preparation rules, written as plainly as the text says them: every test reads
// its pixels one at a time through the picture's pixel access. The fast forms in
// drawtool/preparation/preparation.cpp must give exactly the same pixels.
#include <array>

#include "common/picture.h"

namespace reference {

using common::Colour;
using common::Picture;

inline int luminance(Colour c) {
    const int r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
    const int thousandths = 299 * r + 587 * g + 114 * b;
    int l = thousandths / 1000;
    const int rest = thousandths % 1000;
    // Exact halves go to the even number: 28500 thousandths stay at 28, while 29500 would become
    // 30. Whole numbers keep the decision free of floating-point error.
    if (rest > 500 || (rest == 500 && l % 2 == 1)) ++l;
    return l;
}

inline bool isDark(int threshold, Colour c) { return luminance(c) <= threshold; }

inline void binarise(int threshold, Picture& p) {
    for (int x = 0; x < p.width(); ++x)
        for (int y = 0; y < p.height(); ++y) p.setPixel(x, y, luminance(p.pixel(x, y)) > threshold ? 0xFFFFFF : 0);
}

// Reads all nine pixels without a bounds check, so x and y must lie at least one pixel inside the
// border.
inline bool isInterior(int threshold, const Picture& p, int x, int y) {
    int count = 0;
    for (int i = x - 1; i <= x + 1; ++i)
        for (int j = y - 1; j <= y + 1; ++j) {
            const Colour c = p.pixel(i, j);
            if (isDark(threshold, c) || c == 0x0000FF) ++count;
        }
    return count == 9;
}

inline void hollowOut(int threshold, Picture& p) {
    // The border is left out because its neighbourhood would reach outside. With a width or height
    // below 3 the loops do not run.
    for (int x = 1; x <= p.width() - 2; ++x)
        for (int y = 1; y <= p.height() - 2; ++y)
            if (isInterior(threshold, p, x, y)) p.setPixel(x, y, 0x0000FF);
    for (int x = 0; x < p.width(); ++x)
        for (int y = 0; y < p.height(); ++y)
            if (p.pixel(x, y) == 0x0000FF) p.setPixel(x, y, 0xFFFFFF);
}

inline bool mayDelete(const std::array<int, 10>& p, bool first) {
    int b = 0;
    for (int k = 2; k <= 9; ++k) b += p[k];
    int a = 0;
    // Counts the steps from 0 to 1 going once around the pixel, with P9 followed by P2. Exactly
    // one step means the neighbours form a single run, so removing the pixel does not cut a line
    // in two.
    for (int k = 2; k <= 9; ++k) a += (p[k] == 0 && p[k == 9 ? 2 : k + 1] == 1);
    if (!(2 <= b && b <= 6)) return false;
    if (a != 1) return false;
    if (first) return p[2] * p[4] * p[6] == 0 && p[4] * p[6] * p[8] == 0;
    return p[2] * p[4] * p[8] == 0 && p[2] * p[6] * p[8] == 0;
}

inline int foreground(const Picture& p, int x, int y) {
    // Outside the picture is background, so border pixels can be judged like any others.
    if (!p.contains(x, y)) return 0;
    const Colour c = p.pixel(x, y);
    return c == 0 || c == 0x0000FF ? 1 : 0;
}

// Returns the number of rounds.
inline int thinLines(Picture& p) {
    int rounds = 0;
    bool changed;
    // Ends after a round that whitens nothing. It must end, because each other round removes at
    // least one foreground pixel and none is ever added.
    do {
        changed = false;
        ++rounds;
        for (int pass = 0; pass < 2; ++pass) {
            for (int y = 0; y < p.height(); ++y)
                for (int x = 0; x < p.width(); ++x) {
                    if (!foreground(p, x, y)) continue;
                    const std::array<int, 10> n = {0,
                                                   1,
                                                   foreground(p, x, y - 1),
                                                   foreground(p, x + 1, y - 1),
                                                   foreground(p, x + 1, y),
                                                   foreground(p, x + 1, y + 1),
                                                   foreground(p, x, y + 1),
                                                   foreground(p, x - 1, y + 1),
                                                   foreground(p, x - 1, y),
                                                   foreground(p, x - 1, y - 1)};
                    if (mayDelete(n, pass == 0)) p.setPixel(x, y, 0x0000FF);
                }
            // Whitening after each sub-pass lets the second one see what the first has removed.
            for (int y = 0; y < p.height(); ++y)
                for (int x = 0; x < p.width(); ++x)
                    if (p.pixel(x, y) == 0x0000FF) {
                        p.setPixel(x, y, 0xFFFFFF);
                        changed = true;
                    }
        }
    } while (changed);
    return rounds;
}

}  // namespace reference
