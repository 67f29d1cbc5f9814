// The 自定义 edition's rules without a window: its areas as the settings keep them, where the
// give-up button is looked for, the colours a marked question area is read with, and the word of
// a reading with the player's prefix.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "common/text936.h"
#include "console/question_reading/custom_edition.h"

namespace {

using namespace console::question_reading;

// One settings text and the area it stands for; an empty optional means that the text is refused.
struct AreaCase {
    const char* text;
    std::optional<GameArea> area;
};

class AreaText : public ::testing::TestWithParam<AreaCase> {};

TEST_P(AreaText, ReadsOnlyARectangleInsideAWindow) {
    EXPECT_EQ(ParseGameArea(GetParam().text), GetParam().area) << '"' << GetParam().text << '"';
    if (GetParam().area) {
        // Writes the area out and parses it again. Areas are compared, not texts, so a loosely
        // spaced input such as " 0 , 0 ,1, 1 " need not come back letter for letter.
        EXPECT_EQ(ParseGameArea(GameAreaText(*GetParam().area)), GetParam().area);
    }
}

// The accepted cases fix the limits: spaces around numbers are allowed, and 0 and 16384 are both
// still inside. Refused are too few or too many numbers, a left edge equal to or beyond the right
// one, values outside the limits, stray letters, an empty field and a number too large for 32
// bits.
INSTANTIATE_TEST_SUITE_P(
    Texts, AreaText,
    ::testing::Values(AreaCase{"10,20,200,44", GameArea{10, 20, 200, 44}},
                      AreaCase{" 0 , 0 ,1, 1 ", GameArea{0, 0, 1, 1}},
                      AreaCase{"0,0,16384,16384", GameArea{0, 0, 16384, 16384}}, AreaCase{"", std::nullopt},
                      AreaCase{"10,20,200", std::nullopt}, AreaCase{"10,20,200,44,5", std::nullopt},
                      AreaCase{"200,20,10,44", std::nullopt}, AreaCase{"10,20,10,44", std::nullopt},
                      AreaCase{"-1,0,5,5", std::nullopt}, AreaCase{"0,0,16385,5", std::nullopt},
                      AreaCase{"1x,2,3,4", std::nullopt}, AreaCase{"1,,3,4", std::nullopt},
                      AreaCase{"99999999999,0,1,1", std::nullopt}));

TEST(CustomEdition, SettingsGiveTheMarkedAreasAndDefaultsForTheRest) {
    const CustomEdition marked = CustomEditionFrom(common::Settings::fromText(
        "custom_question_area = 40,60,300,84\ncustom_giveup_area = 320,60,380,90\n"
        "custom_text_colours = b@ffffff-3f3f3f\ncustom_ink_colour = 123456\ncustom_prefix = 题目：\n"
        "custom_font_family = WenQuanYi Zen Hei\ncustom_font_size = 20\n"));
    EXPECT_EQ(marked.questionArea, (GameArea{40, 60, 300, 84}));
    EXPECT_EQ(marked.giveUpArea, (GameArea{320, 60, 380, 90}));
    EXPECT_EQ(marked.textColours, "b@ffffff-3f3f3f");
    EXPECT_EQ(FieldColourOf(marked.textColours), common::Colour{0xffffff});
    // The red byte 12 moves to the lowest place and the blue byte 56 to the highest.
    EXPECT_EQ(marked.ink, common::Colour{0x563412}) << "rrggbb as the picture's 0x00BBGGRR";
    EXPECT_EQ(marked.prefix, common::utf8ToCp936("题目：")) << "cut from readings in code page 936";
    EXPECT_EQ(marked.fontFamily, "WenQuanYi Zen Hei");
    EXPECT_EQ(marked.fontSize, 20);

    // An empty size, one too small, one too large, one with letters after it and a negative one
    // all fall back to the default.
    for (const char* size : {"", "5", "97", "16px", "-16"}) {
        SCOPED_TRACE(size);
        const CustomEdition unmarked = CustomEditionFrom(common::Settings::fromText(
            std::string("custom_question_area = 300,60,40,84\ncustom_font_size = ") + size + "\n"));
        // The left edge, 300, lies beyond the right one, 40, so the area counts as not marked at
        // all and its edges are not swapped.
        EXPECT_EQ(unmarked.questionArea, std::nullopt);
        EXPECT_EQ(FieldColourOf(unmarked.textColours), std::nullopt);
        EXPECT_EQ(unmarked.ink, std::nullopt);
        EXPECT_EQ(unmarked.giveUpArea, std::nullopt);
        EXPECT_EQ(unmarked.prefix, "");
        EXPECT_EQ(unmarked.fontFamily, kDefaultPageFontFamily);
        EXPECT_EQ(unmarked.fontSize, kDefaultPageFontSize);
    }
}

TEST(CustomEdition, TheGiveUpButtonIsLookedForAroundWhereItWasMarked) {
    // Eight pixels are added on each side: 100 - 8 = 92, 50 - 8 = 42, 160 + 8 = 168 and 80 + 8 =
    // 88.
    EXPECT_EQ(GiveUpSearchArea({100, 50, 160, 80}), (GameArea{92, 42, 168, 88}));
    // 3 - 8 and 0 - 8 would be negative and are held at 0, while the far edges still grow to 48
    // and 28.
    EXPECT_EQ(GiveUpSearchArea({3, 0, 40, 20}), (GameArea{0, 0, 48, 28})) << "never outside the window";
}

TEST(CustomEdition, AMarkedAreaIsReadAgainstItsMostFrequentColour) {
    common::Picture area(20, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) area.setPixel(x, y, 0x9af8fe);  // 0x00BBGGRR: #fef89a
    // Ten black pixels and one grey one leave 189 of the 200 in the field's colour.
    for (int x = 2; x < 12; ++x) area.setPixel(x, 5, 0x000000);
    area.setPixel(0, 0, 0x808080);
    EXPECT_EQ(LineColoursOf(area).textColours, "b@fef89a-3f3f3f");
    EXPECT_EQ(LineColoursOf(area).ink, "000000") << "the text, not the grey edge pixel";
    EXPECT_EQ(FieldColourOf(LineColoursOf(area).textColours), common::Colour{0x9af8fe});
    area.setPixel(3, 3, 0x0000ff);  // red: as far from the yellow field in its blue channel
    EXPECT_EQ(LineColoursOf(area).ink, "000000") << "the first of the farthest";
    // A picture without pixels has no most frequent colour; both texts stay empty instead of
    // naming a made-up one.
    EXPECT_EQ(LineColoursOf(common::Picture()).textColours, "");
    EXPECT_EQ(LineColoursOf(common::Picture()).ink, "");
    // It is the leading b@ that marks the colour as the background; without it there is no field
    // colour to give.
    EXPECT_EQ(FieldColourOf("fef89a-3f3f3f"), std::nullopt) << "text colours, no field";
    // Spaces around the value are accepted, but it takes exactly six hexadecimal digits: five,
    // seven or a letter such as g give nothing.
    EXPECT_EQ(ParseColour(" fef89a "), common::Colour{0x9af8fe});
    for (const char* bad : {"", "fef89", "fef89a0", "gef89a"}) EXPECT_EQ(ParseColour(bad), std::nullopt) << bad;
}

struct WordCase {
    const char* reading;  // UTF-8, made code page 936
    const char* prefix;
    const char* word;
};

class WordAfterPrefix : public ::testing::TestWithParam<WordCase> {};

// The cut is made on code page 936 bytes, as readings arrive; the result is turned back into UTF-8
// so that a failure prints readably.
TEST_P(WordAfterPrefix, CutsThePrefixTheGameWrites) {
    const WordCase& c = GetParam();
    EXPECT_EQ(common::cp936ToUtf8(QuestionWordAfterPrefix(common::utf8ToCp936(c.reading), common::utf8ToCp936(c.prefix))),
              c.word);
}

// An empty prefix leaves the line whole, and a prefix found anywhere drops what stands before it
// too. A prefix that is not in the line gives an empty word, and so does one with nothing after
// it. The last two cases make the search go by whole characters: a match that starts inside a
// two-byte character does not count, while a real 捌 after 鞍 does.
INSTANTIATE_TEST_SUITE_P(
    Readings, WordAfterPrefix,
    ::testing::Values(WordCase{"苹果", "", "苹果"}, WordCase{"题目：苹果", "题目：", "苹果"},
                      WordCase{"第3题 题目：苹果", "题目：", "苹果"}, WordCase{"苹果", "题目：", ""},
                      WordCase{"题目：", "题目：", ""}, WordCase{"", "", ""},
                      // "鞍苹" is B0 B0 C6 BB: its middle bytes spell "捌", which is not in the line.
                      WordCase{"鞍苹果", "捌", ""}, WordCase{"鞍捌苹果", "捌", "苹果"}));

}  // namespace
