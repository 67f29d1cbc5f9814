// The picture reduced to the palette: nearest colours, the canvas left out, regions too thin for
// the brush merged into the neighbour they share most border with.
#include <gtest/gtest.h>

#include "drawtool/colour/colour_reduction.h"
#include "tests/drawtool/colour/colour_fixture.h"

namespace colourtest {
namespace {
using drawtool::kCanvasIndex;

const std::vector<common::Colour> kPalette{kRed, kGreen, kBlue, kBlack, kWhite, kYellow};

// The reduction as text: each pixel the palette letter, '.' for the canvas.
std::vector<std::string> asText(const drawtool::ReducedPicture& reduced) {
    const char letters[] = "RGB#WY";
    std::vector<std::string> rows;
    for (int y = 0; y < reduced.height; ++y) {
        std::string row;
        for (int x = 0; x < reduced.width; ++x) {
            const int index = reduced.at(x, y);
            row += index == kCanvasIndex ? '.' : letters[index];
        }
        rows.push_back(row);
    }
    return rows;
}

TEST(ReducePicture, ThinRegionsMergeIntoANeighbourAndTheCanvasIsLeftOut) {
    struct Case {
        const char* name;
        std::initializer_list<const char*> picture;
        common::Colour canvas;
        int brush;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"brush 1 keeps every pixel",
         {"RRB..", "RRB..", "....."}, kWhite, 1,
         {"RRB..", "RRB..", "....."}},
        {"a line one pixel wide through red goes red",
         {"RRRRRRR", "RRRRRRR", "RRRRRRR", "BBBBBBB", "RRRRRRR", "RRRRRRR", "RRRRRRR"}, kWhite, 3,
         {"RRRRRRR", "RRRRRRR", "RRRRRRR", "RRRRRRR", "RRRRRRR", "RRRRRRR", "RRRRRRR"}},
        {"a speck goes to the region round it, the canvas too",
         {".......", ".......", "...G...", ".......", "......."}, kWhite, 3,
         {".......", ".......", ".......", ".......", "......."}},
        {"a thin sliver between red and green joins the longer border",
         {"RRRRRRGGG", "RRRRRRGGG", "RRRRBBGGG", "RRRRRRGGG", "RRRRRRGGG"}, kWhite, 3,
         {"RRRRRRGGG", "RRRRRRGGG", "RRRRRRGGG", "RRRRRRGGG", "RRRRRRGGG"}},
        {"a region as deep as the reach stays",
         {"...........", ".GGGGGGGGG.", ".GGGGGGGGG.", ".GGGGGGGGG.", "..........."}, kWhite, 3,
         {"...........", ".GGGGGGGGG.", ".GGGGGGGGG.", ".GGGGGGGGG.", "..........."}},
        {"a marked canvas colour is left out, white is drawn",
         {"YYYYY", "YYYYY", "WWWWW", "WWWWW"}, kYellow, 1,
         {".....", ".....", "WWWWW", "WWWWW"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        common::Picture picture = inkPicture(c.picture);
        EXPECT_EQ(asText(drawtool::ReducePicture(picture, kPalette, c.canvas, c.brush)), c.expected);
    }
}

// Slivers beside slivers (a noisy photograph's) end in a thick region, not swapping colours for
// ever: no region the brush cannot fill is left.
TEST(ReducePicture, SliversBesideSliversAllEndInThickRegions) {
    for (int redRows : {6, 0}) {  // beside a thick red region, and slivers alone
        SCOPED_TRACE(redRows);
        common::Picture picture(24, 14);
        fillRect(picture, 0, 0, 24, redRows, kRed);
        const common::Colour stripes[] = {kGreen, kBlue, kYellow};
        for (int x = 0; x < 24; ++x) fillRect(picture, x, redRows, 1, 14 - redRows, stripes[x % 3]);
        const auto reduced = drawtool::ReducePicture(picture, kPalette, kWhite, 3);
        const auto regions = drawtool::FindRegions(reduced);
        for (std::size_t r = 0; r < regions.depthOf.size(); ++r)
            EXPECT_GT(regions.depthOf[r], 1) << "region " << r << " of size " << regions.sizeOf[r];
    }
}

// A spike of a region thinner than the brush (a ragged edge's) goes to the region round it; the
// region's body, which the brush covers, stays.
TEST(ReducePicture, ASpikeTheBrushCannotReachGoesToTheRegionBesideIt) {
    common::Picture picture(30, 20);
    fillRect(picture, 0, 0, 30, 20, kBlue);
    fillRect(picture, 2, 5, 12, 10, kRed);   // the body, deep enough for a brush 5 wide
    fillRect(picture, 14, 9, 12, 2, kRed);   // a spike 2 px thick, 12 long
    const auto reduced = drawtool::ReducePicture(picture, kPalette, kWhite, 5);
    EXPECT_EQ(reduced.at(8, 10), 0) << "the body stays red";
    EXPECT_EQ(reduced.at(20, 9), 2) << "the spike goes blue";
    EXPECT_EQ(reduced.at(24, 10), 2);
}

TEST(ReducePicture, PictureColoursGoToTheNearestSwatchAndPaleOnesToTheCanvas) {
    common::Picture picture(4, 1);
    picture.setPixel(0, 0, 0x1010E0);  // a red
    picture.setPixel(1, 0, 0x60E060);  // a light green
    picture.setPixel(2, 0, 0xF4F4F4);  // nearly white: the canvas
    picture.setPixel(3, 0, 0x202020);  // nearly black
    EXPECT_EQ(asText(drawtool::ReducePicture(picture, {kRed, kGreen, kBlue, kBlack}, kWhite, 1)),
              std::vector<std::string>{"RG.#"});
}

TEST(FindRegions, DepthIsTheDistanceToTheNearestOtherPixel) {
    const drawtool::ReducedPicture reduced =
        drawtool::ReducePicture(inkPicture({"RRRRRRR", "RRRRRRR", "RRRRRRR", "RRRRRRR", "RRRRRRR", "RRRRRRR", "RRRRRRB"}),
                                kPalette, kWhite, 1);
    const drawtool::Regions regions = drawtool::FindRegions(reduced);
    ASSERT_EQ(regions.sizeOf.size(), 2u);
    EXPECT_EQ(regions.sizeOf[0], 48);
    EXPECT_EQ(regions.depthOf[0], 4) << "the centre is four pixels from the picture's edge and from the blue corner";
    EXPECT_EQ(regions.distance[3 * 7 + 3], 4);
    EXPECT_EQ(regions.distance[4 * 7 + 4], 3) << "three diagonal steps are about four pixels, two about three";
    EXPECT_EQ(regions.distance[0], 1) << "on the picture's edge";
    EXPECT_EQ(regions.distance[5 * 7 + 5], 1) << "beside the blue corner";
    EXPECT_EQ(regions.depthOf[1], 1);
}

}  // namespace
}  // namespace colourtest
