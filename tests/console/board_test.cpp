// The board's arithmetic and pictures: fitting, zooming and centring a picture in a 340 x 250
// board, the margins cleared and the copy.
#include <gtest/gtest.h>

#include "console/board/board_layout.h"
#include "console/board/board_pictures.h"

namespace {

using console::BoardLayout;

// Multiplies one press at a time, since each step rounds and a single combined factor could give a
// slightly different double.
double pressed(double zoom, std::initializer_list<double> factors) {
    for (double f : factors) zoom = zoom * f;
    return zoom;
}

// A picture too large is first shrunk to the board: 680x500 at 0.9 becomes 340x250 and then
// 306x225, with margins (340-306)/2 = 17 and 12.5 cut to 12. For a small picture the zoom counts
// twice: 100x80 at 1.1 gives 100*1.1*1.1 = 121 by 96. Wider than the board, the offset is 0, not
// negative.
TEST(BoardLayout, FitsZoomsAndCentresInTheBoard) {
    struct Case {
        const char* what;
        int pw, ph;
        double zoom;
        BoardLayout expected;
    };
    const Case cases[] = {
        {"680x500 at 1.0", 680, 500, 1.0, {340, 250, 0, 0}},
        {"680x500 at 0.9", 680, 500, 0.9, {306, 225, 17, 12}},
        {"100x80 at 1.0", 100, 80, 1.0, {100, 80, 120, 85}},
        {"100x80 at 1.1", 100, 80, 1.1, {121, 96, 109, 77}},
        {"400x100 at 1.0", 400, 100, 1.0, {340, 85, 0, 82}},
        {"400x100 at 1.1, wider than the board", 400, 100, 1.1, {374, 93, 0, 78}},
        {"341x250 at 1.0", 341, 250, 1.0, {340, 249, 0, 0}},
        {"340x250 fills the board", 340, 250, 1.0, {340, 250, 0, 0}},
        {"339x249: a margin of one truncates to none", 339, 249, 1.0, {339, 249, 0, 0}},
        {"three zoom-ins on 100x80", 100, 80, pressed(1.0, {1.1, 1.1, 1.1}), {177, 141, 81, 54}},
        {"no picture", 0, 0, 1.0, {0, 0, 170, 125}},
        {"zoom before any picture", 0, 0, pressed(0.0, {1.1}), {0, 0, 170, 125}},
        {"zoomed out until nothing is left", 10, 10, pressed(1.0, {0.9, 0.9, 0.9, 0.9, 0.9, 0.9, 0.9, 0.9, 0.9, 0.9, 0.9, 0.9}), {0, 0, 170, 125}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(console::layoutInBoard(c.pw, c.ph, 340, 250, c.zoom), c.expected);
    }
}

// Compared exactly on purpose: zooming in and back out gives 0.99, not 1.0, so the picture does
// not return to its old size.
TEST(BoardLayout, ZoomFactorsAreDoublesAsPressed) {
    EXPECT_EQ(pressed(1.0, {1.1, 1.1, 1.1}), 1.3310000000000004);
    EXPECT_EQ(pressed(1.0, {0.9, 1.1}), 0.9900000000000001);
    EXPECT_EQ(pressed(1.0, {1.1, 0.9}), 0.9900000000000001);
}

// The zoom ends far beyond what a pixel count in an int could hold, so the size must be bounded
// before it is converted.
TEST(BoardLayout, EndlessZoomingInStaysBounded) {
    double zoom = 1.0;
    for (int i = 0; i < 2000; ++i) zoom = zoom * 1.1;  // reaches infinity
    BoardLayout layout = console::layoutInBoard(680, 500, 340, 250, zoom);
    EXPECT_GT(layout.width, 340);
    EXPECT_GT(layout.height, 250);
    EXPECT_EQ(layout.offsetX, 0);
    EXPECT_EQ(layout.offsetY, 0);
}

// Boards are filled with kOld before drawing, so a pixel that still has it was not touched.
constexpr common::Colour kOld = 0x123456;
constexpr common::Colour kInk = 0x000000;

common::Picture filled(int w, int h, common::Colour c) {
    common::Picture p(w, h);
    console::fillRectangle(p, 0, 0, w, h, c);
    return p;
}

// The 100x80 picture covers columns 120 to 219 and rows 85 to 164. The checks take two opposite
// corners and one pixel just outside each side.
TEST(BoardPictures, MarginsAreClearedAndThePictureCopiedToItsOffset) {
    common::Picture board = filled(340, 250, kOld), back;
    console::drawIntoBoard(board, back, filled(100, 80, kInk), 1.0);
    EXPECT_EQ(back.width(), 100);
    EXPECT_EQ(back.height(), 80);
    EXPECT_EQ(board.pixel(120, 85), kInk);
    EXPECT_EQ(board.pixel(219, 164), kInk);
    EXPECT_EQ(board.pixel(119, 100), console::kBoardBackground);
    EXPECT_EQ(board.pixel(220, 100), console::kBoardBackground);
    EXPECT_EQ(board.pixel(150, 84), console::kBoardBackground);
    EXPECT_EQ(board.pixel(150, 165), console::kBoardBackground);
    EXPECT_EQ(board.pixel(0, 0), console::kBoardBackground);
}

// The margin (340-339)/2 truncates to 0, so there is nothing to clear, and the copy ends at column
// 338 and row 248.
TEST(BoardPictures, A339By249PictureLeavesTheLastColumnAndRowAsTheyWere) {
    common::Picture board = filled(340, 250, kOld), back;
    console::drawIntoBoard(board, back, filled(339, 249, kInk), 1.0);
    EXPECT_EQ(board.pixel(0, 0), kInk);
    EXPECT_EQ(board.pixel(338, 248), kInk);
    EXPECT_EQ(board.pixel(339, 0), kOld);
    EXPECT_EQ(board.pixel(0, 249), kOld);
}

TEST(BoardPictures, NoPictureClearsTheWholeBoard) {
    common::Picture board = filled(340, 250, kOld), back;
    console::drawIntoBoard(board, back, common::Picture(), 0.0);
    EXPECT_EQ(board, filled(340, 250, console::kBoardBackground));
}

// At 1.1 the picture is 374x93 from row 78 on. Its last column lands near 373, past the board's
// 339, and only the visible 340 columns are made. Row 77 is the last one of the upper margin.
TEST(BoardPictures, AZoomedInPictureIsCutAtTheRightAndBottom) {
    common::Picture picture = filled(400, 100, 0xFFFFFF);
    for (int y = 0; y < 100; ++y) picture.setPixel(399, y, kInk);  // the right-most column
    common::Picture board = filled(340, 250, kOld), back;
    console::drawIntoBoard(board, back, picture, 1.1);  // 374 wide: the column lies outside
    EXPECT_EQ(back.width(), 340);
    for (int x = 0; x < 340; ++x) EXPECT_NE(board.pixel(x, 120), kInk) << x;
    EXPECT_EQ(board.pixel(339, 77), console::kBoardBackground);
}

TEST(BoardPictures, ShrinkingKeepsThinDarkLines) {
    // One-pixel lines every 10 pixels of a 1000 x 1000 picture shrunk to 340 x 250 stay dark.
    common::Picture picture = filled(1000, 1000, 0xFFFFFF);
    for (int y = 0; y < 1000; ++y)
        for (int x = 5; x < 1000; x += 10) picture.setPixel(x, y, kInk);
    // About 2.9 source columns fall on each target column, so taking just one of them would lose
    // many lines. The lines stay over 3 target columns apart, so all 100 must appear separately,
    // in pure ink rather than blended.
    common::Picture part = console::stretchedPart(picture, 340, 250, 340, 250);
    int darkColumns = 0;
    for (int x = 0; x < 340; ++x) darkColumns += part.pixel(x, 100) == kInk;
    EXPECT_EQ(darkColumns, 100);
}

TEST(BoardPictures, EnlargingRepeatsPixels) {
    common::Picture picture(2, 1);
    picture.setPixel(0, 0, 0x0000FF);
    picture.setPixel(1, 0, 0x00FF00);
    // Each source pixel becomes a block 3 wide and 2 high with no blending between the two. The
    // 340 x 250 limit is larger than the result, so nothing is cut.
    common::Picture part = console::stretchedPart(picture, 6, 2, 340, 250);
    ASSERT_EQ(part.width(), 6);
    ASSERT_EQ(part.height(), 2);
    for (int x = 0; x < 6; ++x) EXPECT_EQ(part.pixel(x, 1), x < 3 ? 0x0000FFu : 0x00FF00u) << x;
}

}  // namespace
