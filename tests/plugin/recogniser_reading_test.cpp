// Reading text: question lines drawn with the default dictionary's font read back exactly,
// characters with blank columns inside are read whole, overlapping matches are settled once,
// a tolerance reads noisy text, and what is not there reads as nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <thread>

#include "console/plugin/builder/character_set.h"
#include "console/plugin/builder/dictionary_builder.h"
#include "console/plugin/builder/line_renderer.h"
#include "console/plugin/colour_description.h"
#include "console/plugin/text_recogniser.h"
#include "tests/plugin/recogniser_fixture.h"

namespace plugin {
namespace {

using namespace plugin::testing;

// The question area of the web edition is 193 x 22 pixels.
constexpr int kAreaWidth = 193, kAreaHeight = 22;

class QuestionLine : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string error;
        auto face = builder::FontFace::openFamily(builder::kDefaultFontFile, builder::kDefaultFontFamily, &error);
        ASSERT_TRUE(face) << error;
        ASSERT_TRUE(face->setPixelSize(builder::kDefaultPixelSize, &error)) << error;
        dictionary_ = new GlyphDictionary(builder::buildDictionary(*face, builder::defaultCharacterSet(), {}));
        renderer_ = new builder::LineRenderer(std::move(*face), false);
    }
    static void TearDownTestSuite() {
        delete dictionary_;
        delete renderer_;
    }

    static common::Picture questionArea(std::string_view utf8Line, int x = 2, int top = 1) {
        common::Picture area = filled(kAreaWidth, kAreaHeight, kQuestionBackground);
        renderer_->draw(area, x, top, cp936(utf8Line), common::kBlack);
        return area;
    }
    static std::string read(const common::Picture& area, double similarity = 1.0,
                            const char* colours = kQuestionColours) {
        return recogniseText(area, *ColourDescription::parse(colours), *dictionary_, similarity);
    }

    static inline GlyphDictionary* dictionary_ = nullptr;
    static inline builder::LineRenderer* renderer_ = nullptr;
};

class QuestionWords : public QuestionLine, public ::testing::WithParamInterface<const char*> {};

TEST_P(QuestionWords, ReadBackExactly) {
    const std::string line = std::string("题目：") + GetParam();
    EXPECT_EQ(read(questionArea(line)), cp936(line));
}

// Words of one to four characters, many with blank columns inside (川 八 小 儿 州 非 兆 …),
// and shapes that hold smaller ones (二 三 日 目 口 回).
INSTANTIATE_TEST_SUITE_P(Words, QuestionWords,
                         ::testing::Values("川", "八", "小", "一", "川八", "小儿", "八小川", "川州非兆", "二三",
                                           "日目口回", "苹果", "飞机场", "长颈鹿", "北京烤鸭", "乒乓球拍", "小小"));

TEST_F(QuestionLine, ReadsWhereverTheLineSitsInTheArea) {
    // Right at the edges: the cell's blank rows then lie beyond the area.
    for (auto [x, top] : {std::pair{0, 0}, {0, -2}, {60, 3}, {133, 8}})
        EXPECT_EQ(read(questionArea("题目：川八", x, top)), cp936("题目：川八")) << x << "," << top;
}

TEST_F(QuestionLine, CharactersCutByTheAreaAreNotRead) {
    // Only the left half of 八 is inside the area.
    common::Picture area = filled(41, kAreaHeight, kQuestionBackground);
    renderer_->draw(area, 2, 1, cp936("题目：八"), common::kBlack);
    EXPECT_EQ(read(area), cp936("题目："));
}

TEST_F(QuestionLine, NothingThereReadsEmpty) {
    EXPECT_EQ(read(filled(kAreaWidth, kAreaHeight, kQuestionBackground)), "");
    EXPECT_EQ(read(common::Picture()), "");
    // All text pixels but no character: a solid block.
    EXPECT_EQ(read(filled(30, kAreaHeight, common::kBlack)), "");
    // Text of another colour than the description's.
    EXPECT_EQ(read(questionArea("题目：川"), 1.0, "ff0000-000000"), "");
}

TEST_F(QuestionLine, ACharacterMissingFromTheDictionaryIsLeftOut) {
    GlyphDictionary without;
    for (const Glyph& glyph : dictionary_->glyphs())
        if (glyph.text != cp936("八")) without.add(glyph);
    const auto colours = ColourDescription::parse(kQuestionColours);
    EXPECT_EQ(recogniseText(questionArea("题目：八"), *colours, without, 1.0), cp936("题目："));
    EXPECT_EQ(recogniseText(questionArea("题目：八"), *colours, GlyphDictionary(), 1.0), "");
}

TEST_F(QuestionLine, SimilarityOutsideItsRangeReadsNothing) {
    const common::Picture area = questionArea("题目：川");
    for (double similarity : {0.0, -0.5, 1.01})
        EXPECT_EQ(read(area, similarity), "") << similarity;
}

TEST_F(QuestionLine, TextColoursReadDarkTextOnAnyBackground) {
    common::Picture area = filled(kAreaWidth, kAreaHeight, 0xC0E0F0);
    renderer_->draw(area, 5, 2, cp936("题目：小川"), 0x101010);
    EXPECT_EQ(read(area, 1.0, "000000-202020"), cp936("题目：小川"));
}

// Noise: pixels flipped inside the characters' cells. Exact reading loses the characters hit;
// a similarity of 0.9 reads them all.
class NoisyQuestionLine : public QuestionLine, public ::testing::WithParamInterface<int> {};

TEST_P(NoisyQuestionLine, ReadsWithATolerance) {
    const std::string line = cp936("题目：长颈鹿");
    common::Picture area = questionArea("题目：长颈鹿", 2, 1);
    const int width = renderer_->measure(line);
    std::mt19937 random(GetParam());
    // Three flipped pixels in each character's ink rows, in columns that have ink: noise on the
    // characters, not marks of its own between them.
    auto columnHasInk = [&](int x) {
        for (int y = 0; y < kAreaHeight; ++y)
            if (area.pixel(x, y) != kQuestionBackground) return true;
        return false;
    };
    std::vector<std::pair<int, int>> flips;
    for (int character = 0; character < 6; ++character)
        for (int i = 0; i < 3;) {
            const int x = 2 + character * 12 + static_cast<int>(random() % 12);
            const int y = 1 + 2 + static_cast<int>(random() % 11);
            if (!columnHasInk(x) || std::find(flips.begin(), flips.end(), std::pair(x, y)) != flips.end()) continue;
            flips.emplace_back(x, y);
            ++i;
        }
    for (auto [x, y] : flips)
        area.setPixel(x, y, area.pixel(x, y) == kQuestionBackground ? common::kBlack : kQuestionBackground);
    ASSERT_EQ(width, 72);
    EXPECT_NE(read(area, 1.0), line);
    EXPECT_EQ(read(area, 0.9), line);
}

INSTANTIATE_TEST_SUITE_P(Seeds, NoisyQuestionLine, ::testing::Values(1, 2, 3, 4));

TEST_F(QuestionLine, CleanTextReadsTheSameWithATolerance) {
    for (const char* line : {"题目：川八小", "题目：二三", "题目：日目口回"})
        EXPECT_EQ(read(questionArea(line), 0.95), cp936(line)) << line;
}

TEST_F(QuestionLine, SeveralThreadsReadThroughOneDictionaryAtOnce) {
    // The first reading builds the dictionary's index; readers that start together share it.
    GlyphDictionary fresh = *dictionary_;
    fresh.add(dictionary_->glyphs()[0]);
    const common::Picture area = questionArea("题目：飞机场");
    const auto colours = *ColourDescription::parse(kQuestionColours);
    std::vector<std::string> results(4);
    std::vector<std::thread> readers;
    for (std::string& result : results)
        readers.emplace_back([&] { result = recogniseText(area, colours, fresh, 1.0); });
    for (auto& reader : readers) reader.join();
    for (const std::string& result : results) EXPECT_EQ(result, cp936("题目：飞机场"));
}

// Hand-made glyphs, where the fault shows in a few pixels.
const Glyph kOne = glyphFromRows("一", {".....", ".....", "#####", ".....", "....."});
const Glyph kTwo = glyphFromRows("二", {".....", "#####", ".....", "#####", "....."});
const Glyph kBar = glyphFromRows("丨", {"#", "#", "#", "#", "#"});
const Glyph kRiver = glyphFromRows("川", {"#.#.#", "#.#.#", "#.#.#", "#.#.#", "#.#.#"});
const Glyph kBox = glyphFromRows("口", {"####", "#..#", "#..#", "#..#", "####"});

std::string readHandMade(const std::vector<Glyph>& glyphs, const std::vector<std::pair<const Glyph*, int>>& drawn,
                         double similarity = 1.0) {
    GlyphDictionary dictionary;
    for (const Glyph& glyph : glyphs) dictionary.add(glyph);
    common::Picture area = filled(40, 9, common::kWhite);
    for (auto [glyph, x] : drawn) stamp(area, *glyph, x, 2, common::kBlack);
    return recogniseText(area, *ColourDescription::parse("000000-000000"), dictionary, similarity);
}

TEST(HandMadeGlyphs, TheLargerGlyphWinsWhereSmallerOnesFitInsideIt) {
    // 丨 matches each stroke of 川: the one glyph covering all of them is read, once.
    EXPECT_EQ(readHandMade({kBar, kRiver}, {{&kRiver, 3}}), cp936("川"));
    EXPECT_EQ(readHandMade({kRiver, kBar}, {{&kRiver, 3}, {&kBar, 12}}), cp936("川丨"));
}

TEST(HandMadeGlyphs, BlankCellRowsTellApartShapesInsideOthers) {
    // 一 is one stroke of 二 but its blank rows refuse the other stroke.
    EXPECT_EQ(readHandMade({kOne, kTwo}, {{&kTwo, 1}, {&kOne, 8}}), cp936("二一"));
    EXPECT_EQ(readHandMade({kOne}, {{&kTwo, 1}}), "");
}

TEST(HandMadeGlyphs, NeighboursThatTouchAreReadApart) {
    // No blank column between the characters.
    EXPECT_EQ(readHandMade({kBox, kTwo, kBar}, {{&kBox, 0}, {&kTwo, 4}, {&kBar, 9}, {&kBox, 10}}),
              cp936("口二丨口"));
}

TEST(HandMadeGlyphs, GlyphsWithoutInkAreNeverRead) {
    const Glyph space = glyphFromRows(" ", {"...", "...", "...", "...", "..."});
    EXPECT_EQ(readHandMade({space, kBar}, {{&kBar, 5}}), cp936("丨"));
    EXPECT_EQ(readHandMade({space}, {}), "");
}

TEST(HandMadeGlyphs, AToleranceCountsDifferingPixelsOfTheCell) {
    // 口 with one pixel missing: 1 of 20 cell pixels differs.
    Glyph broken = kBox;
    broken.ink[1] = 0;
    EXPECT_EQ(readHandMade({kBox}, {{&broken, 2}}, 1.0), "");
    EXPECT_EQ(readHandMade({kBox}, {{&broken, 2}}, 0.95), cp936("口"));
    EXPECT_EQ(readHandMade({kBox}, {{&broken, 2}}, 0.96), "");
}

}  // namespace
}  // namespace plugin
