// The edge cases of the picture preparation, as tables.
#include "drawtool/preparation/preparation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reference.h"

using common::Colour;
using common::Picture;
using drawtool::DrawToolState;

namespace {

// Red sits in the low byte, so rgb(255, 0, 0) equals 0x0000FF, the mark colour. Components are not
// clamped: each must be 0 to 255, or its extra bits spill into the next channel.
Colour rgb(int r, int g, int b) { return static_cast<Colour>(r | (g << 8) | (b << 16)); }

// Pictures as text: '#' black, '.' white, 'R' the mark colour 0x0000FF.
Picture art(const std::vector<std::string>& rows) {
    // The first row sets the width for all of them, so the other rows must be at least as long;
    // the loop below indexes them unchecked. No rows at all gives a 0x0 picture.
    Picture p(static_cast<int>(rows.empty() ? 0 : rows[0].size()), static_cast<int>(rows.size()));
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x) {
            const char c = rows[y][x];
            // A character other than '#' and 'R' becomes white, so a typo in a table row does not
            // fail here.
            p.setPixel(x, y, c == '#' ? 0 : c == 'R' ? 0x0000FF : 0xFFFFFF);
        }
    return p;
}

// The inverse of art() for its three colours. Another colour becomes '?', so a leftover grey shows
// as a mismatch instead of passing for white.
std::vector<std::string> text(const Picture& p) {
    std::vector<std::string> rows;
    for (int y = 0; y < p.height(); ++y) {
        std::string r;
        for (int x = 0; x < p.width(); ++x) {
            const Colour c = p.pixel(x, y);
            r += c == 0 ? '#' : c == 0x0000FF ? 'R' : c == 0xFFFFFF ? '.' : '?';
        }
        rows.push_back(r);
    }
    return rows;
}

// A white picture with a filled black rectangle.
Picture box(int w, int h, int x0, int y0, int x1, int y1) {
    Picture p(w, h);
    // Both corners are inclusive: box(9, 9, 2, 2, 6, 6) fills columns and rows 2 to 6, a 5x5
    // square.
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) p.setPixel(x, y, 0);
    return p;
}

int countBlack(const Picture& p) {
    int n = 0;
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x) n += p.pixel(x, y) == 0;
    return n;
}

// ------------------------------------------------------------------------------------ IsDark

struct DarkCase {
    Colour colour;
    int threshold;
    bool dark;
};

// Pairs one threshold apart pin both the luminance and the inclusive comparison. With the usual
// weights 0.299, 0.587 and 0.114, pure green gives 149.685 and must be dark at 150 but not at 149,
// so the value is rounded, not cut off. Blue 250 gives exactly 28.5 and has to land on 28.
TEST(IsDark, Table) {
    const DarkCase cases[] = {
        {rgb(160, 160, 160), 160, true},  {rgb(161, 161, 161), 160, false},
        {rgb(255, 0, 0), 76, true},       {rgb(255, 0, 0), 75, false},
        {rgb(0, 255, 0), 150, true},      {rgb(0, 255, 0), 149, false},
        {rgb(0, 0, 255), 29, true},       {rgb(0, 0, 255), 28, false},
        {rgb(0, 0, 250), 28, true},       {rgb(0, 0, 250), 27, false},  // L = 28, not 29
        {rgb(255, 255, 255), 255, true},  {rgb(255, 255, 255), 254, false},
        {rgb(0, 0, 0), 0, true},          {rgb(1, 1, 1), 0, false},
        {0x0000FF, 76, true},             {0x0000FF, 75, false},  // the mark colour is pure red
    };
    DrawToolState state;
    for (const DarkCase& c : cases) {
        state.threshold = c.threshold;
        EXPECT_EQ(drawtool::IsDark(state, c.colour), c.dark) << std::hex << c.colour << std::dec << " at " << c.threshold;
    }
}

// ---------------------------------------------------------------------------- PreparePicture

struct BinariseCase {
    Colour colour;
    int threshold;
    Colour expected;
};

// The luminance rule again, now applied to whole pictures with only black or white as the outcome.
// The last row shows that the mark colour gets no exception: its luminance of 76 is below 160, so
// it turns black.
TEST(PreparePicture, BinariseTable) {
    const BinariseCase cases[] = {
        {rgb(160, 160, 160), 160, 0},        {rgb(161, 161, 161), 160, 0xFFFFFF},
        {rgb(255, 0, 0), 76, 0},             {rgb(255, 0, 0), 75, 0xFFFFFF},
        {rgb(0, 255, 0), 150, 0},            {rgb(0, 0, 255), 29, 0},
        {rgb(0, 0, 250), 28, 0},             {rgb(0, 0, 250), 27, 0xFFFFFF},
        {rgb(255, 255, 255), 255, 0},        {rgb(255, 255, 255), 254, 0xFFFFFF},
        {rgb(0, 0, 0), 0, 0},                {rgb(1, 1, 1), 0, 0xFFFFFF},
        {rgb(255, 0, 0), 160, 0},
    };
    for (const BinariseCase& c : cases) {
        // A fresh state per case keeps hollow and thin at their defaults. They must be off here:
        // hollowing would whiten the 68 inner pixels of the middle row in the black cases.
        DrawToolState state;
        state.threshold = c.threshold;
        // Wide enough for the vector path and a scalar tail.
        Picture p(70, 3);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 70; ++x) p.setPixel(x, y, c.colour);
        Picture& result = drawtool::PreparePicture(state, p);
        // Compares addresses: the preparation works in place and returns its own argument, not a
        // copy.
        EXPECT_EQ(&result, &p);
        // ASSERT stops the test at the first wrong pixel, where EXPECT could report all 210 of
        // them.
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 70; ++x) ASSERT_EQ(p.pixel(x, y), c.expected) << std::hex << c.colour << " " << x;
    }
}

TEST(PreparePicture, Threshold255TurnsEverythingBlack) {
    DrawToolState state;
    state.threshold = 255;
    Picture p(13, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 13; ++x) p.setPixel(x, y, static_cast<Colour>((x * 40503u + y * 977u) & 0xFFFFFF));
    // The formula above yields 0, already black, at the origin. Overwriting it with white, the
    // brightest colour, makes the test cover the extreme case.
    p.setPixel(0, 0, 0xFFFFFF);
    drawtool::PreparePicture(state, p);
    EXPECT_EQ(countBlack(p), 13 * 5);
}

TEST(PreparePicture, Threshold255WithHollowLeavesTheBorderRing) {
    DrawToolState state;
    state.threshold = 255;
    state.hollow = true;
    Picture p(8, 8);
    drawtool::PreparePicture(state, p);
    // All 64 pixels turn black, then the 6x6 inside goes: 64 - 36 = 28. This also pins the order,
    // since binarising after hollowing would blacken the inside again and give 64.
    EXPECT_EQ(countBlack(p), 28);
}

TEST(PreparePicture, EmptyPictureStaysEmpty) {
    DrawToolState state;
    state.hollow = state.thin = true;
    Picture p;
    EXPECT_TRUE(drawtool::PreparePicture(state, p).empty());
}

TEST(PreparePicture, HollowThenThin) {
    DrawToolState state;
    state.hollow = true;
    state.thin = true;
    // A dark grey 5x5 square: binarised, hollowed to its ring, the ring thinned.
    Picture p(9, 9);
    for (int y = 2; y <= 6; ++y)
        for (int x = 2; x <= 6; ++x) p.setPixel(x, y, rgb(100, 100, 100));
    // Starts from black because the reference steps do not binarise. The tool's threshold stays at
    // its default, which must be at least 100 for the grey square to turn black too.
    Picture expected = box(9, 9, 2, 2, 6, 6);
    reference::hollowOut(160, expected);
    // The order matters: thinning the filled square first would leave only its centre pixel (4,
    // 4), as the ThinLines table shows, and nothing would remain to hollow.
    reference::thinLines(expected);
    drawtool::PreparePicture(state, p);
    EXPECT_EQ(text(p), text(expected));
}

// --------------------------------------------------------------------------------- HollowOut

struct HollowCase {
    const char* name;
    std::vector<std::string> before;
    std::vector<std::string> after;
};

// Each pixel must be judged by its neighbours as they were before hollowing. In the 5x5 square, if
// (3, 3) turned white at once, (4, 3) would see a white neighbour and stay, and the ring would not
// come out empty.
TEST(HollowOut, Table) {
    const HollowCase cases[] = {
        {"5x5 square in 9x9: its 16-pixel ring",
         {".........", ".........", "..#####..", "..#####..", "..#####..", "..#####..", "..#####..", ".........", "........."},
         {".........", ".........", "..#####..", "..#...#..", "..#...#..", "..#...#..", "..#####..", ".........", "........."}},
        {"all-black 8x8: the 28-pixel border ring",
         {"########", "########", "########", "########", "########", "########", "########", "########"},
         {"########", "#......#", "#......#", "#......#", "#......#", "#......#", "#......#", "########"}},
        {"2 wide: unchanged", {"##", "##", "##", "##"}, {"##", "##", "##", "##"}},
        {"2 high: unchanged", {"#####", "#####"}, {"#####", "#####"}},
        {"1 wide: unchanged", {"#", "#", "#"}, {"#", "#", "#"}},
        {"1x1: unchanged", {"#"}, {"#"}},
        {"3x3 all black: the centre goes", {"###", "###", "###"}, {"###", "#.#", "###"}},
        {"a lone mark pixel turns white", {".....", "..R..", "....."}, {".....", ".....", "....."}},
        {"mark pixels on the border turn white", {"R##", "###", "##R"}, {".##", "#.#", "##."}},
        {"a mark pixel counts as dark for its neighbours", {"#####", "#####", "##R##", "#####", "#####"},
         {"#####", "#...#", "#...#", "#...#", "#####"}},
    };
    for (const HollowCase& c : cases) {
        DrawToolState state;
        Picture p = art(c.before);
        drawtool::HollowOut(state, p);
        EXPECT_EQ(text(p), c.after) << c.name;
        // The reference runs on its own copy, as hollowing changes the picture in place. If only
        // this check fails, the handwritten rows and the reference disagree.
        EXPECT_EQ(text(p), [&] { Picture r = art(c.before); reference::hollowOut(160, r); return text(r); }()) << c.name;
    }
}

TEST(HollowOut, RingCounts) {
    DrawToolState state;
    Picture square = box(9, 9, 2, 2, 6, 6);
    drawtool::HollowOut(state, square);
    // 25 pixels less the 3x3 inside.
    EXPECT_EQ(countBlack(square), 16);
    Picture full = box(8, 8, 0, 0, 7, 7);
    drawtool::HollowOut(state, full);
    EXPECT_EQ(countBlack(full), 28);
}

TEST(HollowOut, MarkCountsAsDarkWhateverTheThreshold) {
    // Threshold 0: only black is dark. A block of mark pixels around a black centre hollows.
    DrawToolState state;
    state.threshold = 0;
    Picture p = art({"RRR", "R#R", "RRR"});
    EXPECT_TRUE(drawtool::IsInterior(state, p, 1, 1));
    drawtool::HollowOut(state, p);
    // Nothing is left, for two reasons: the centre goes as an interior pixel, and the eight around
    // it go because remaining marks are whitened.
    EXPECT_EQ(text(p), (std::vector<std::string>{"...", "...", "..."}));
    // A grey block with light grey inside at threshold 100: the grey is not dark.
    Picture q(3, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) q.setPixel(x, y, rgb(50, 50, 50));
    // Only a diagonal neighbour of the centre is light, and that alone keeps the centre: interior
    // means all eight neighbours are dark, not just the four beside it.
    q.setPixel(2, 2, rgb(150, 150, 150));
    state.threshold = 100;
    EXPECT_FALSE(drawtool::IsInterior(state, q, 1, 1));
    const Picture before = q;
    drawtool::HollowOut(state, q);
    EXPECT_EQ(q, before);
}

TEST(HollowOut, KeepsColoursOfKeptPixels) {
    // F4 (PictureForDrawing) hollows the picture's own colours: only removed pixels change.
    DrawToolState state;
    Picture p(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) p.setPixel(x, y, rgb(10 * x, 20 * y, 5));
    // Copied before either version runs. In a 4x4 picture only the four middle pixels can be
    // interior, so the twelve on the border must keep their colours.
    Picture expected = p;
    reference::hollowOut(160, expected);
    drawtool::HollowOut(state, p);
    EXPECT_EQ(p, expected);
    EXPECT_EQ(p.pixel(1, 1), 0xFFFFFFu);
    EXPECT_EQ(p.pixel(0, 3), rgb(0, 60, 5));
}

// -------------------------------------------------------------------------------- ThinLines

struct ThinCase {
    const char* name;
    Picture before;
    std::vector<std::string> after;
    // The count includes the last round, which changes nothing: an unchanged line counts 1, and
    // the 2x2 block that vanishes in its first round counts 2. Whitening a mark pixel counts as a
    // change.
    int rounds;  // of the step-by-step rule
};

// The run from x0 to x1 is inclusive, so x0 == x1 gives a single pixel. Positions are not checked
// and must lie inside w by h.
std::vector<std::string> rowOf(int w, int h, int y, int x0, int x1) {
    std::vector<std::string> rows(h, std::string(w, '.'));
    for (int x = x0; x <= x1; ++x) rows[y][x] = '#';
    return rows;
}

// The results are not centred. The 10x3 bar covers columns 2 to 11 and keeps 3 to 9, losing one
// column on the left and two on the right, because the two sub-passes peel different sides.
TEST(ThinLines, Table) {
    const ThinCase cases[] = {
        {"10x3 bar: row 3, columns 3 to 9", box(14, 7, 2, 2, 11, 4), rowOf(14, 7, 3, 3, 9), 2},
        {"10x2 bar: row 2, columns 2 to 9", box(12, 6, 1, 2, 10, 3), rowOf(12, 6, 2, 2, 9), 2},
        {"filled 5x5 square: its centre", box(9, 9, 2, 2, 6, 6), rowOf(9, 9, 4, 4, 4), 3},
        {"horizontal line", box(8, 3, 1, 1, 6, 1), rowOf(8, 3, 1, 1, 6), 1},
        {"vertical line", art({".#.", ".#.", ".#.", ".#."}), {".#.", ".#.", ".#.", ".#."}, 1},
        {"diagonal line", art({"#...", ".#..", "..#.", "...#"}), {"#...", ".#..", "..#.", "...#"}, 1},
        {"anti-diagonal line", art({"...#", "..#.", ".#..", "#..."}), {"...#", "..#.", ".#..", "#..."}, 1},
        {"single pixel", art({"...", ".#.", "..."}), {"...", ".#.", "..."}, 1},
        {"single pixel in a corner", art({"#.", ".."}), {"#.", ".."}, 1},
        {"all white", Picture(5, 4), std::vector<std::string>(4, "....."), 1},
        {"lone mark pixel turns white", art({"...", ".R.", "..."}), {"...", "...", "..."}, 2},
        {"mark pixel in a line: whitened, not deletable", art({"#R###"}), {"#.###"}, 2},
        {"line along the border", art({"#####", ".....", "....."}), {"#####", ".....", "....."}, 1},
        {"1 pixel high black picture", art({"######"}), {"######"}, 1},
        {"2x2 black picture: every pixel goes in the first sub-pass", art({"##", "##"}), {"..", ".."}, 2},
    };
    for (const ThinCase& c : cases) {
        Picture fast = c.before;
        Picture& result = drawtool::ThinLines(fast);
        EXPECT_EQ(&result, &fast);
        EXPECT_EQ(text(fast), c.after) << c.name;
        Picture slow = c.before;
        EXPECT_EQ(reference::thinLines(slow), c.rounds) << c.name;
        EXPECT_EQ(text(slow), c.after) << c.name;
    }
}

TEST(ThinLines, MayDeleteMatchesTheRuleForEveryNeighbourhood) {
    // Eight neighbours, black or white, make 256 patterns; with both sub-passes that is 512
    // comparisons, so no neighbourhood is left out.
    for (int bits = 0; bits < 256; ++bits) {
        std::array<int, 10> p{};
        p[1] = 1;
        // Bit k becomes P(k+2), so bits = 1 sets only P2, the north neighbour, and 128 only P9,
        // the north-west one. The numbers run clockwise, and p[0] stays 0 so that indices match
        // the P names.
        for (int k = 0; k < 8; ++k) p[2 + k] = (bits >> k) & 1;
        for (bool first : {true, false}) EXPECT_EQ(drawtool::MayDelete(p, first), reference::mayDelete(p, first)) << bits;
    }
    // The worked conditions: a north-west corner pixel of a block goes in both sub-passes,
    // an east edge pixel only in the first, a north edge pixel only in the second.
    //                     P1 P2 P3 P4 P5 P6 P7 P8 P9
    EXPECT_TRUE(drawtool::MayDelete({0, 1, 0, 0, 1, 1, 1, 0, 0, 0}, true));
    EXPECT_TRUE(drawtool::MayDelete({0, 1, 0, 0, 1, 1, 1, 0, 0, 0}, false));
    EXPECT_TRUE(drawtool::MayDelete({0, 1, 1, 0, 0, 0, 1, 1, 1, 1}, true));
    EXPECT_FALSE(drawtool::MayDelete({0, 1, 1, 0, 0, 0, 1, 1, 1, 1}, false));
    EXPECT_FALSE(drawtool::MayDelete({0, 1, 0, 0, 1, 1, 1, 1, 1, 0}, true));
    EXPECT_TRUE(drawtool::MayDelete({0, 1, 0, 0, 1, 1, 1, 1, 1, 0}, false));
}

TEST(ThinLines, EmptyPicture) {
    Picture p;
    EXPECT_TRUE(drawtool::ThinLines(p).empty());
    // Zero width with five rows holds no pixels either, but the height must survive, which empty()
    // alone would not show.
    Picture q(0, 5);
    drawtool::ThinLines(q);
    EXPECT_EQ(q.height(), 5);
}

TEST(ThinLines, OtherColoursAreBackgroundAndKept) {
    Picture p = box(14, 7, 2, 2, 11, 4);
    // ThinLines takes no state and so has no threshold: only exact black is line, however dark
    // another colour is.
    p.setPixel(0, 0, rgb(1, 0, 0));  // almost black is background
    p.setPixel(13, 6, rgb(0, 0, 254));
    Picture expected = p;
    reference::thinLines(expected);
    drawtool::ThinLines(p);
    EXPECT_EQ(p, expected);
    // Checked on its own because the comparison above would also pass if both versions whitened
    // this pixel.
    EXPECT_EQ(p.pixel(0, 0), rgb(1, 0, 0));
}

}  // namespace
