// Chromium's own question text, read exactly: a page shows "题目：<word>" in an HTML element in
// Noto Sans CJK SC at 16 px (Chromium on Xvfb under openbox, the lines cut from the layer's
// screenshot). A dictionary cut from Chromium's sheet of every GB2312 level 1 character reads
// words never shown before; learning lines with their typed words (学字) reads those characters
// in orders never shown, and refuses a word of another length. The sheet's pages as Chromium
// draws them without a window make the same dictionary.
#include <gtest/gtest.h>

#include <random>

#include "common/text936.h"
#include "console/plugin/builder/character_set.h"
#include "console/plugin/builder/character_sheet.h"
#include "console/plugin/builder/glyph_learning.h"
#include "console/plugin/text_recogniser.h"
#include "console/question_reading/browser_dictionary.h"
#include "tests/support/browser_text_lines.h"
#include "tests/support/x11_backend_environment.h"

namespace plugin::builder {
namespace {

constexpr int kScreenWidth = 1920, kScreenHeight = 1080;
[[maybe_unused]] const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(
    new testsupport::X11BackendEnvironment(kScreenWidth, kScreenHeight, testsupport::Desktop::Openbox));

const testsupport::BrowserTextStyle kStyle{"Noto Sans CJK SC", 16};
constexpr int kLineWidth = 180, kLineHeight = 32;
// Faint fringes are not text: the question field's colour with a quarter's deviation.
constexpr const char* kColours = "b@fef89a-3f3f3f";

std::string cp936(const std::string& utf8) { return common::utf8ToCp936(utf8); }

class BrowserText : public ::testing::Test {
protected:
    static void SetUpTestSuite() { browser_ = new testsupport::BrowserTextLines(kScreenWidth, kScreenHeight); }
    static void TearDownTestSuite() {
        delete browser_;
        browser_ = nullptr;
    }

    static std::vector<common::Picture> show(const std::vector<std::string>& utf8Lines) {
        return browser_->show(kStyle, utf8Lines, kLineWidth, kLineHeight);
    }
    static std::string read(const common::Picture& area, const GlyphDictionary& dictionary) {
        return recogniseText(area, *ColourDescription::parse(kColours), dictionary, 1.0);
    }

    static inline testsupport::BrowserTextLines* browser_ = nullptr;
};

TEST_F(BrowserText, TheBrowsersCharacterSheetReadsWordsNeverShownBefore) {
    std::vector<std::string> characters = charactersOf(CharacterRange::Gb2312Level1);
    for (auto& c : charactersOf(CharacterRange::Punctuation)) characters.push_back(c);
    std::vector<std::string> sheet;
    for (const auto& c : characters) sheet.push_back(common::cp936ToUtf8(c));
    std::string error;
    const auto dictionary = dictionaryFromCharacterPictures(browser_->show(kStyle, sheet, 32, 32), characters,
                                                            *ColourDescription::parse(kColours), &error);
    ASSERT_TRUE(dictionary) << error;

    // The sheet drawn by Chromium without a window: the same glyphs.
    const auto headless = buildBrowserDictionary(
        kStyle.family, kStyle.pixelSize, characters, *ColourDescription::parse(kColours),
        console::question_reading::headlessBrowserPagePicture("chromium"), &error);
    ASSERT_TRUE(headless) << error;
    EXPECT_EQ(headless->glyphs(), dictionary->glyphs());

    const auto level1 = charactersOf(CharacterRange::Gb2312Level1);
    std::mt19937 random(2612);
    std::vector<std::string> lines;
    for (int i = 0; i < 40; ++i) {
        std::string word;
        for (int n = 1 + static_cast<int>(random() % 4); n > 0; --n) word += level1[random() % level1.size()];
        lines.push_back("题目：" + common::cp936ToUtf8(word));
    }
    const auto areas = show(lines);
    ASSERT_EQ(areas.size(), lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(common::cp936ToUtf8(read(areas[i], *dictionary)), lines[i]);
}

TEST_F(BrowserText, LearntWordsReadInOrdersNeverShownAndAWordOfAnotherLengthIsRefused) {
    const auto areas = show({"题目：长颈鹿", "题目：乒乓球", "题目：鹿乒颈球", "题目：川八小"});
    GlyphDictionary dictionary;
    std::string error;
    const auto colours = *ColourDescription::parse(kColours);
    auto report = learnWord(dictionary, areas[0], colours, cp936("题目：长颈鹿"), &error);
    ASSERT_TRUE(report) << error;
    EXPECT_EQ(report->added, 6);
    report = learnWord(dictionary, areas[1], colours, cp936("题目：乒乓球"), &error);
    ASSERT_TRUE(report) << error;
    EXPECT_EQ(report->unchanged, 3);  // the browser draws the prefix alike on every line
    EXPECT_EQ(report->added, 3);
    EXPECT_EQ(read(areas[2], dictionary), cp936("题目：鹿乒颈球"));

    // The word without its last character, or with one too many.
    const GlyphDictionary before = dictionary;
    EXPECT_FALSE(learnWord(dictionary, areas[3], colours, cp936("题目：川八"), &error));
    EXPECT_NE(error.find("more characters than the 5"), std::string::npos) << error;
    EXPECT_FALSE(learnWord(dictionary, areas[3], colours, cp936("题目：川八小一"), &error));
    EXPECT_NE(error.find("fewer than the 7"), std::string::npos) << error;
    EXPECT_EQ(dictionary.glyphs(), before.glyphs());
    report = learnWord(dictionary, areas[3], colours, cp936("题目：川八小"), &error);
    ASSERT_TRUE(report) << error;
    EXPECT_EQ(read(areas[3], dictionary), cp936("题目：川八小"));
}

}  // namespace
}  // namespace plugin::builder
