// The picture search of the component: where a picture lies in an area, with a colour tolerance,
// a similarity and a search direction.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "console/plugin/picture_find.h"

namespace {
using plugin::ColourTolerance;
using plugin::PictureMatch;
using plugin::SearchDirection;

// Small pictures are built in memory and the search must report where a copied picture lies.
// area() gives the plain ground, sample() the picture sought, place() copies it in, and find()
// parses a tolerance text and runs the search for that one picture. Each answer is compared as a
// whole PictureMatch: index in the list, left, top. The tests share only constants and helpers, so
// each one builds its own pictures.
constexpr common::Colour kGround = 0x9AF8FE;

common::Picture area(int width, int height) {
    common::Picture picture(width, height);
    // The pixels lie in one unbroken block, so one fill covers every row. The cast comes before
    // the multiplication, which is then done in std::size_t.
    std::fill(picture.data(), picture.data() + static_cast<std::size_t>(width) * height, kGround);
    return picture;
}

// A 4 x 3 picture whose pixels all differ.
common::Picture sample() {
    common::Picture picture(4, 3);
    // Pixel i = y * 4 + x is the base plus i steps. The last one, i = 11, is 0x896D67, so no
    // channel overflows into its neighbour and a small shift can still be added to every pixel.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) picture.setPixel(x, y, 0x102030u + 0x0B0705u * static_cast<unsigned>(y * 4 + x));
    return picture;
}

// There is no clipping: the caller must choose left and top so that the whole picture fits into
// the target.
void place(common::Picture& into, const common::Picture& picture, int left, int top) {
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) into.setPixel(left + x, top + y, picture.pixel(x, y));
}

std::optional<PictureMatch> find(const common::Picture& in, const common::Picture& picture, const char* tolerance,
                                 double similarity, SearchDirection direction = SearchDirection::TopLeft) {
    // The parsed tolerance is dereferenced unchecked, so callers pass only six hexadecimal digits.
    // A single picture has index 0, which is why the matches expected from here start with 0.
    return plugin::findPicture(in, picture, *ColourTolerance::parse(tolerance), similarity, direction);
}

TEST(PictureFind, EachDirectionAnswersTheMatchItMeetsFirst) {
    // Copies near the four corners, two on the top row and two on the bottom row, and one in the
    // middle that no direction meets first.
    common::Picture in = area(40, 30);
    const common::Picture picture = sample();
    // The copies are offset so that the order of rows and columns shows. Number 1 expects (5, 20),
    // the lowest row, although (3, 2) is further left; number 2 expects (30, 2), the top row,
    // although (33, 20) is further right.
    place(in, picture, 3, 2);
    place(in, picture, 30, 2);
    place(in, picture, 5, 20);
    place(in, picture, 33, 20);
    place(in, picture, 18, 11);
    struct Case {
        std::int64_t number;
        PictureMatch expected;
    };
    // Numbers outside 0 to 3, here 7 and -1, search as 0 does.
    for (const Case& c : {Case{0, {0, 3, 2}}, Case{1, {0, 5, 20}}, Case{2, {0, 30, 2}}, Case{3, {0, 33, 20}},
                          Case{7, {0, 3, 2}}, Case{-1, {0, 3, 2}}}) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(find(in, picture, "000000", 1.0, plugin::searchDirectionOf(c.number)), c.expected);
    }
}

TEST(PictureFind, TheToleranceIsTheLargestDifferenceInEachChannel) {
    const common::Picture picture = sample();
    struct Case {
        common::Colour shift;  // added to every pixel, 0x00BBGGRR
        const char* tolerance;
        bool found;
    };
    // The tolerance is written red, green, blue while the shift is 0x00BBGGRR, so 0x000005 changes
    // red and needs 05 in the first pair. With shift 0x000500 the text 050005 fails, since green
    // moved by 5 and its own tolerance is 0. Shift 0x030303 at 030302 fails on blue alone.
    for (const Case& c : {Case{0x000000, "000000", true}, Case{0x000005, "000000", false},
                          Case{0x000005, "050000", true}, Case{0x000005, "040404", false},
                          Case{0x000500, "000500", true}, Case{0x000500, "050005", false},
                          Case{0x050000, "00000a", true}, Case{0x050000, "00000A", true},
                          Case{0x030303, "030303", true}, Case{0x030303, "030302", false}}) {
        SCOPED_TRACE(testing::Message() << std::hex << c.shift << " " << c.tolerance);
        common::Picture in = area(12, 9);
        common::Picture shifted = picture;
        // Adding the shift to the whole number works because no channel of the sample is high
        // enough to carry into the next one.
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x) shifted.setPixel(x, y, picture.pixel(x, y) + c.shift);
        place(in, shifted, 6, 4);
        const std::optional<PictureMatch> found = find(in, picture, c.tolerance, 1.0);
        EXPECT_EQ(found.has_value(), c.found);
        if (found) {
            EXPECT_EQ(*found, (PictureMatch{0, 6, 4}));
        }
    }
}

TEST(PictureFind, TheSimilarityIsTheShareOfPixelsThatMustMatch) {
    // 12 pixels, `wrong` of them changed.
    struct Case {
        int wrong;
        double similarity;
        bool found;
    };
    // One wrong pixel leaves 11 of 12, about 0.917, which is enough for 0.91 but not for 0.95.
    // Three wrong leave exactly 0.75 and still match, so the limit itself counts as found; four
    // leave about 0.67 and fail.
    for (const Case& c : {Case{0, 1.0, true}, Case{1, 1.0, false}, Case{1, 0.91, true}, Case{1, 0.95, false},
                          Case{3, 0.75, true}, Case{4, 0.75, false}, Case{12, 0.01, false}}) {
        SCOPED_TRACE(testing::Message() << c.wrong << " wrong at " << c.similarity);
        const common::Picture picture = sample();
        common::Picture in = area(10, 8);
        common::Picture damaged = picture;
        // Pixels are changed row by row from the top left. No pixel of the sample is 0x000000, so
        // each changed one is a true mismatch.
        for (int i = 0; i < c.wrong; ++i) damaged.setPixel(i % 4, i / 4, 0x000000);
        place(in, damaged, 2, 3);
        const std::optional<PictureMatch> found = find(in, picture, "000000", c.similarity);
        EXPECT_EQ(found.has_value(), c.found);
        if (found) {
            EXPECT_EQ(*found, (PictureMatch{0, 2, 3}));
        }
    }
}

TEST(PictureFind, NothingIsFoundWhereThePictureCannotLie) {
    const common::Picture picture = sample();
    common::Picture in = area(10, 8);
    EXPECT_FALSE(find(in, picture, "000000", 1.0));  // not there
    // 6 + 4 = 10 and 5 + 3 = 8, so this is the last position at which the picture still fits.
    place(in, picture, 6, 5);
    EXPECT_EQ(find(in, picture, "000000", 1.0), (PictureMatch{0, 6, 5}));  // touching the edges
    // The exact copy is still in the area, so it is the similarity that rules the match out: 0.0
    // and 1.5 find nothing.
    EXPECT_FALSE(find(in, picture, "000000", 0.0));
    EXPECT_FALSE(find(in, picture, "000000", 1.5));
    EXPECT_FALSE(find(in, common::Picture(), "000000", 1.0));
    // An area narrower than the picture holds no match, however similar what it shows.
    common::Picture cut = area(8, 8);
    // The narrow area takes columns 1 to 3 of this copy. That is 9 of the picture's 12 pixels,
    // more than the 0.5 asked for below, so only the missing width can prevent a match.
    place(cut, picture, 0, 0);
    common::Picture narrow(3, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) narrow.setPixel(x, y, cut.pixel(x + 1, y));
    EXPECT_FALSE(find(narrow, picture, "000000", 0.5));
}

TEST(PictureFind, OfSeveralPicturesTheFirstInTheListThatLiesThereIsAnswered) {
    const common::Picture first = sample();
    common::Picture second = sample();
    // One differing pixel is enough to keep the two pictures apart at similarity 1.0.
    second.setPixel(0, 0, 0x00FF00);
    common::Picture in = area(20, 10);
    place(in, second, 1, 1);
    place(in, first, 12, 5);
    // The empty picture is passed over but keeps its place in the list, so the second picture is
    // reported with index 1.
    const std::vector<common::Picture> listed{common::Picture(), second, first};
    EXPECT_EQ(plugin::findFirstPicture(in, listed, {}, 1.0, SearchDirection::TopLeft), (PictureMatch{1, 1, 1}));
    // The order of the list decides before the position: the picture listed first wins at (12, 5)
    // although the other one lies nearer the top left corner.
    EXPECT_EQ(plugin::findFirstPicture(in, {first, second}, {}, 1.0, SearchDirection::TopLeft),
              (PictureMatch{0, 12, 5}));
    EXPECT_FALSE(plugin::findFirstPicture(in, {}, {}, 1.0, SearchDirection::TopLeft));
}

TEST(PictureFind, ToleranceTextsAreSixHexadecimalDigits) {
    EXPECT_EQ(ColourTolerance::parse("0a1B2c").value().red, 0x0a);
    EXPECT_EQ(ColourTolerance::parse("0a1B2c").value().green, 0x1b);
    EXPECT_EQ(ColourTolerance::parse("0a1B2c").value().blue, 0x2c);
    // Five and seven digits, a letter past f, a sign and a space inside are all refused; the last
    // three have the right length, so length alone is not what is checked.
    for (const char* bad : {"", "00000", "0000000", "00000g", "-00000", "00 000"})
        EXPECT_FALSE(ColourTolerance::parse(bad)) << bad;
}

}  // namespace
