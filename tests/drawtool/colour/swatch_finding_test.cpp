// Swatches found in a picture of a palette: cells of one colour set apart by gaps or borders,
// row after row; other things in the rectangle (brush sizes, a frame) are not swatches, and a
// rectangle with too few or too many cells says so.
#include <gtest/gtest.h>

#include "drawtool/colour/swatch_finding.h"
#include "tests/drawtool/colour/colour_fixture.h"

namespace colourtest {
namespace {

constexpr common::Colour kGap = 0xC0C0C0, kBorder = 0x282828;

// A distinct colour for every cell, none near the gap or the border.
common::Colour cellColour(int i) {
    const unsigned r = static_cast<unsigned>(i % 4) * 80, g = static_cast<unsigned>((i / 4) % 3) * 100 + 20,
                   b = static_cast<unsigned>(i / 12) * 40 + 10;
    return r | (g << 8) | (b << 16);
}

struct Sheet {
    int rows, columns, cell, gap;
    bool borders;  // a 1 px border round each cell
};

common::Picture sheet(const Sheet& s, int margin = 5) {
    const int pitch = s.cell + s.gap + (s.borders ? 2 : 0);
    common::Picture picture(2 * margin + s.columns * pitch, 2 * margin + s.rows * pitch);
    fillRect(picture, 0, 0, picture.width(), picture.height(), kGap);
    for (int row = 0; row < s.rows; ++row)
        for (int column = 0; column < s.columns; ++column) {
            const int left = margin + column * pitch, top = margin + row * pitch;
            if (s.borders) fillRect(picture, left, top, s.cell + 2, s.cell + 2, kBorder);
            const int inset = s.borders ? 1 : 0;
            fillRect(picture, left + inset, top + inset, s.cell, s.cell, cellColour(row * s.columns + column));
        }
    return picture;
}

TEST(FindSwatches, CellsAreFoundRowAfterRowWithTheirCentresAndColours) {
    struct Case {
        const char* name;
        Sheet sheet;
    };
    const Case cases[] = {
        {"two rows of 11 with gaps", {2, 11, 14, 4, false}},
        {"bordered cells touching", {3, 8, 9, 0, true}},
        {"bordered cells with gaps", {1, 8, 6, 3, true}},
        {"eight rows of eight small cells", {8, 8, 5, 2, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Sheet& s = c.sheet;
        const drawtool::SwatchSearch found = drawtool::FindSwatches(sheet(s));
        EXPECT_EQ(found.problem, "");
        ASSERT_EQ(found.swatches.size(), static_cast<std::size_t>(s.rows * s.columns));
        const int pitch = s.cell + s.gap + (s.borders ? 2 : 0), inset = s.borders ? 1 : 0;
        for (int i = 0; i < s.rows * s.columns; ++i) {
            const auto& swatch = found.swatches[static_cast<std::size_t>(i)];
            const int left = 5 + (i % s.columns) * pitch + inset, top = 5 + (i / s.columns) * pitch + inset;
            EXPECT_EQ(swatch.colour, cellColour(i)) << i;
            EXPECT_EQ(swatch.cell.left, left) << i;
            EXPECT_EQ(swatch.cell.top, top) << i;
            EXPECT_EQ(swatch.cell.width, s.cell) << i;
            EXPECT_EQ(swatch.centre.x, left + (s.cell - 1) / 2) << i;
            EXPECT_EQ(swatch.centre.y, top + (s.cell - 1) / 2) << i;
        }
    }
}

TEST(FindSwatches, BrushSizesAndAFrameBesideThePaletteAreNoSwatches) {
    common::Picture picture = sheet({2, 11, 14, 4, false}, 40);
    // A frame round it all, and three brush-size buttons (squares of other sizes) below it.
    fillRect(picture, 0, 0, picture.width(), 2, kBorder);
    fillRect(picture, 0, 0, 2, picture.height(), kBorder);
    fillRect(picture, 60, picture.height() - 30, 5, 5, kBlack);
    fillRect(picture, 80, picture.height() - 32, 9, 9, kBlack);
    fillRect(picture, 100, picture.height() - 35, 26, 26, kWhite);
    const drawtool::SwatchSearch found = drawtool::FindSwatches(picture);
    EXPECT_EQ(found.problem, "");
    ASSERT_EQ(found.swatches.size(), 22u);
    EXPECT_EQ(found.swatches.front().cell.left, 40);
    EXPECT_EQ(found.swatches.back().colour, cellColour(21));
}

TEST(FindSwatches, TooFewOrTooManyCellsAreSaid) {
    struct Case {
        const char* name;
        Sheet sheet;
        std::size_t found;
    };
    const Case cases[] = {
        {"six cells", {2, 3, 10, 3, false}, 6},
        {"seventy cells", {5, 14, 5, 2, false}, 70},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const drawtool::SwatchSearch found = drawtool::FindSwatches(sheet(c.sheet));
        EXPECT_EQ(found.swatches.size(), c.found);
        EXPECT_NE(found.problem.find("找到" + std::to_string(c.found) + "个色块"), std::string::npos) << found.problem;
    }
    EXPECT_NE(drawtool::FindSwatches(common::Picture(40, 30)).problem, "") << "a blank rectangle";
    EXPECT_NE(drawtool::FindSwatches(common::Picture()).problem, "") << "an empty one";
}

}  // namespace
}  // namespace colourtest

namespace colourtest {
namespace {

// Brush-size buttons: light squares each holding a black disc as wide as the brush.
common::Picture brushButtons(std::initializer_list<int> sizes) {
    common::Picture picture(20 + 36 * static_cast<int>(sizes.size()), 40);
    fillRect(picture, 0, 0, picture.width(), picture.height(), 0xE8E8E8);
    int left = 10;
    for (int size : sizes) {
        fillRect(picture, left, 5, 30, 30, 0xFAFAFA);
        const double r = size / 2.0, cx = left + 15, cy = 20;
        for (int y = 5; y < 35; ++y)
            for (int x = left; x < left + 30; ++x)
                if ((x + 0.5 - cx) * (x + 0.5 - cx) + (y + 0.5 - cy) * (y + 0.5 - cy) <= r * r) picture.setPixel(x, y, kBlack);
        left += 36;
    }
    return picture;
}

TEST(FindWidestBrush, TheWidestRoundMarkIsTheBrush) {
    EXPECT_EQ(drawtool::FindWidestBrush(brushButtons({3, 6, 10})), 10);
    EXPECT_EQ(drawtool::FindWidestBrush(brushButtons({12, 4})), 12);
    EXPECT_EQ(drawtool::FindWidestBrush(brushButtons({})), std::nullopt);
    // A bar is no brush: only the disc beside it counts.
    common::Picture withBar = brushButtons({6});
    fillRect(withBar, 2, 37, 50, 2, kBlack);
    EXPECT_EQ(drawtool::FindWidestBrush(withBar), 6);
}

}  // namespace
}  // namespace colourtest
