// The fast forms against the step-by-step rules on many random pictures.
#include <gtest/gtest.h>

#include <random>

#include "drawtool/preparation/preparation.h"
#include "reference.h"

using common::Colour;
using common::Picture;
using drawtool::DrawToolState;

namespace {

// The colour both forms use for pixels to be removed. Putting it into the input tests that such
// pixels count as foreground at first and are then whitened.
constexpr Colour kMark = 0x0000FF;

struct Size {
    int w, h;
};

// Sizes around the 64-pixel words and the degenerate ones.
const Size kSizes[] = {{1, 1},  {1, 9},  {9, 1},   {2, 2},   {3, 3},  {2, 7},  {7, 2},   {5, 5},
                       {13, 8}, {31, 17}, {63, 5}, {64, 6},  {65, 7}, {66, 4}, {127, 9}, {128, 3},
                       {129, 11}, {40, 40}, {200, 3}, {3, 200}};

// Random noise of black and white (and some marks).
Picture noise(std::mt19937& rng, Size s, double density, double marks) {
    // One draw per pixel decides: below marks it is a mark, in the next stretch of width density
    // it is black, above that it stays white. With density 1.0 and marks 0.05, about 5 percent are
    // marks and the rest is black.
    std::uniform_real_distribution<double> u(0, 1);
    Picture p(s.w, s.h);
    for (int y = 0; y < s.h; ++y)
        for (int x = 0; x < s.w; ++x) {
            const double v = u(rng);
            if (v < marks) p.setPixel(x, y, kMark);
            else if (v < marks + density) p.setPixel(x, y, 0);
        }
    return p;
}

// Filled rectangles and discs of black, optionally with a few marks and stray colours.
Picture blobs(std::mt19937& rng, Size s, int count, bool marks) {
    Picture p(s.w, s.h);
    // Centres may lie up to three pixels outside, so shapes cut off by the border occur as well.
    // The upper radius is at least 2, which keeps the range valid even for a 1 x 1 picture.
    std::uniform_int_distribution<int> rx(-3, s.w + 2), ry(-3, s.h + 2), rr(1, std::max(2, std::min(s.w, s.h) / 2));
    for (int k = 0; k < count; ++k) {
        const int cx = rx(rng), cy = ry(rng), r = rr(rng);
        const bool disc = rng() & 1;
        // Clipped to the picture on both sides, since setPixel is to be called only with positions
        // inside it.
        for (int y = std::max(0, cy - r); y <= std::min(s.h - 1, cy + r); ++y)
            for (int x = std::max(0, cx - r); x <= std::min(s.w - 1, cx + r); ++x)
                if (!disc || (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) p.setPixel(x, y, 0);
    }
    if (marks) {
        std::uniform_int_distribution<int> px(0, s.w - 1), py(0, s.h - 1);
        // The 1 + gives even the smallest picture one mark. The stray colours come afterwards and
        // may overwrite some marks.
        for (int k = 0; k < 1 + s.w * s.h / 50; ++k) p.setPixel(px(rng), py(rng), kMark);
        for (int k = 0; k < 1 + s.w * s.h / 80; ++k) p.setPixel(px(rng), py(rng), rng() & 0xFFFFFF);
    }
    return p;
}

// Random colours, grey levels near the threshold and marks.
Picture colours(std::mt19937& rng, Size s, int threshold) {
    Picture p(s.w, s.h);
    // Of ten kinds, one is the mark, three are greys near the threshold, one is black, one is
    // white and four are any colour at all.
    std::uniform_int_distribution<int> kind(0, 9), near(-2, 2);
    for (int y = 0; y < s.h; ++y)
        for (int x = 0; x < s.w; ++x) {
            const int k = kind(rng);
            Colour c;
            if (k == 0) c = kMark;
            else if (k <= 3) {
                // A grey of value v has luminance v, because the three weights add up to 1000. So
                // these pixels fall within two steps of the limit, on either side; the clamp keeps
                // them a valid byte at thresholds such as 0 and 255.
                const int v = std::clamp(threshold + near(rng), 0, 255);
                c = static_cast<Colour>(v | (v << 8) | (v << 16));
            } else if (k <= 5) c = k == 4 ? 0 : 0xFFFFFF;
            else c = rng() & 0xFFFFFF;
            p.setPixel(x, y, c);
        }
    return p;
}

TEST(FastAgainstReference, ThinLinesOnNoise) {
    // The fixed seed gives the same pictures on each run of a build, so a failure can be repeated.
    // Each test has its own seed and does not depend on which tests ran before it.
    std::mt19937 rng(1);
    int pictures = 0;
    for (const Size s : kSizes)
        for (double density : {0.1, 0.3, 0.5, 0.7, 0.9, 1.0})
            for (double marks : {0.0, 0.05})
                for (int rep = 0; rep < 3; ++rep) {
                    const Picture source = noise(rng, s, density, marks);
                    // Both forms start from copies of one source, so any difference comes from the
                    // thinning itself.
                    Picture fast = source, slow = source;
                    drawtool::ThinLines(fast);
                    reference::thinLines(slow);
                    ASSERT_EQ(fast, slow) << s.w << "x" << s.h << " density " << density << " marks " << marks;
                    ++pictures;
                }
    // 20 sizes * 6 densities * 2 mark settings * 3 repeats make 720 pictures. The check notices if
    // the lists above shrink so far that little is compared.
    EXPECT_GT(pictures, 600);
}

TEST(FastAgainstReference, ThinLinesOnBlobs) {
    std::mt19937 rng(2);
    for (const Size s : kSizes)
        for (int count : {1, 3, 8})
            for (bool marks : {false, true})
                for (int rep = 0; rep < 4; ++rep) {
                    const Picture source = blobs(rng, s, count, marks);
                    Picture fast = source, slow = source;
                    drawtool::ThinLines(fast);
                    reference::thinLines(slow);
                    ASSERT_EQ(fast, slow) << s.w << "x" << s.h << " blobs " << count << " marks " << marks;
                }
}

TEST(FastAgainstReference, ThinLinesOnLargerPictures) {
    std::mt19937 rng(3);
    // Both widths run over several 64-pixel words and end in a partial one: 300 is 4 * 64 + 44,
    // and 257 is 4 * 64 + 1.
    for (const Size s : {Size{300, 200}, Size{257, 131}}) {
        for (int rep = 0; rep < 3; ++rep) {
            // The first repeat is noise with a few marks, the second plain blobs, the third blobs
            // with marks and stray colours.
            const Picture source = rep == 0 ? noise(rng, s, 0.6, 0.01) : blobs(rng, s, 12, rep == 2);
            Picture fast = source, slow = source;
            drawtool::ThinLines(fast);
            reference::thinLines(slow);
            ASSERT_EQ(fast, slow) << s.w << "x" << s.h << " rep " << rep;
        }
    }
}

TEST(FastAgainstReference, HollowOutOnColours) {
    std::mt19937 rng(4);
    for (const Size s : kSizes)
        for (int threshold : {0, 1, 28, 29, 75, 76, 128, 160, 254, 255}) {
            // The picture is not binarised first, so hollowing has to judge arbitrary colours by
            // itself. The thresholds 75 and 76 lie on either side of the mark's own luminance of
            // 76: at 75 the mark is not dark but must still count.
            const Picture source = (rng() & 1) ? colours(rng, s, threshold) : blobs(rng, s, 4, true);
            Picture fast = source, slow = source;
            DrawToolState state;
            state.threshold = threshold;
            drawtool::HollowOut(state, fast);
            reference::hollowOut(threshold, slow);
            ASSERT_EQ(fast, slow) << s.w << "x" << s.h << " threshold " << threshold;
        }
}

TEST(FastAgainstReference, IsInterior) {
    std::mt19937 rng(5);
    for (int rep = 0; rep < 50; ++rep) {
        const int threshold = static_cast<int>(rng() % 256);
        const Picture p = colours(rng, {9, 7}, threshold);
        DrawToolState state;
        state.threshold = threshold;
        // For a 9 x 7 picture these are all the positions off the border; further out the
        // reference would read outside the picture.
        for (int y = 1; y <= 5; ++y)
            for (int x = 1; x <= 7; ++x)
                ASSERT_EQ(drawtool::IsInterior(state, p, x, y), reference::isInterior(threshold, p, x, y));
    }
}

TEST(FastAgainstReference, BinariseEveryThresholdAndManyColours) {
    std::mt19937 rng(6);
    // 131 is 2 * 64 + 3, so each row ends in a short remainder.
    Picture source(131, 37);
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x) source.setPixel(x, y, rng() & 0xFFFFFF);
    // Colours whose luminance is an exact half: 299 R + 587 G + 114 B ending in 500.
    int halves = 0;
    // Exact halves are rare among random colours, so 655 of them are looked up and written over
    // the first five rows. The limit stands in all three loops because it has to stop the outer
    // ones too.
    for (int r = 0; r < 256 && halves < 131 * 5; ++r)
        for (int g = 0; g < 256 && halves < 131 * 5; g += 7)
            for (int b = 0; b < 256 && halves < 131 * 5; ++b)
                if ((299 * r + 587 * g + 114 * b) % 1000 == 500) {
                    source.setPixel(halves % 131, halves / 131, static_cast<Colour>(r | (g << 8) | (b << 16)));
                    ++halves;
                }
    // If the search found fewer, part of the five rows would still be random and the halves less
    // well covered than intended.
    ASSERT_EQ(halves, 131 * 5);
    for (int threshold = 0; threshold <= 255; ++threshold) {
        Picture fast = source, slow = source;
        DrawToolState state;
        state.threshold = threshold;
        drawtool::PreparePicture(state, fast);
        reference::binarise(threshold, slow);
        ASSERT_EQ(fast, slow) << "threshold " << threshold;
        // Also ties the two public functions together: a pixel comes out black exactly when IsDark
        // says so for its source colour, at each of the 256 thresholds.
        for (int y = 0; y < source.height(); ++y)
            for (int x = 0; x < source.width(); ++x)
                ASSERT_EQ(fast.pixel(x, y) == 0, drawtool::IsDark(state, source.pixel(x, y)));
    }
}

TEST(FastAgainstReference, WholePreparation) {
    std::mt19937 rng(7);
    for (const Size s : kSizes)
        for (int options = 1; options < 4; ++options)
            for (int threshold : {0, 100, 160, 255}) {
                const Picture source = (rng() & 1) ? colours(rng, s, threshold) : blobs(rng, s, 5, true);
                Picture fast = source, slow = source;
                DrawToolState state;
                state.threshold = threshold;
                // Bit 0 is hollow and bit 1 is thin, so 1 to 3 cover each alone and both together.
                // Value 0 is plain binarising, which the test above compares.
                state.hollow = options & 1;
                state.thin = options & 2;
                drawtool::PreparePicture(state, fast);
                // The order is part of what is checked: binarise, then hollow, then thin.
                // Hollowing gets the same threshold again; at 255 white is dark too, but the
                // binarised picture has no white left by then.
                reference::binarise(threshold, slow);
                if (state.hollow) reference::hollowOut(threshold, slow);
                if (state.thin) reference::thinLines(slow);
                ASSERT_EQ(fast, slow) << s.w << "x" << s.h << " options " << options << " threshold " << threshold;
            }
}

}  // namespace
