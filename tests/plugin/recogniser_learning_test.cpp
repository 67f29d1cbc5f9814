// Dictionaries from what a browser shows: a sheet of one picture per character, and learning a
// question line with the word the player typed (学字), into an empty dictionary and into one that
// already reads the line's prefix. Lines are drawn with Noto Sans CJK SC's anti-aliased outlines
// (as a browser's text is) by the builder's line renderer.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "console/plugin/builder/character_set.h"
#include "console/plugin/builder/character_sheet.h"
#include "console/plugin/builder/dictionary_builder.h"
#include "console/plugin/builder/glyph_learning.h"
#include "console/plugin/builder/line_renderer.h"
#include "console/plugin/glyph_encoding.h"
#include "console/plugin/text_recogniser.h"
#include "tests/plugin/recogniser_fixture.h"

namespace plugin::builder {
namespace {

using namespace plugin::testing;

constexpr const char* kNotoFile = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
// Faint fringes are not text, as for a browser's question line.
constexpr const char* kBrowserColours = "b@fef89a-3f3f3f";

class Learning : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string error;
        auto face = FontFace::openFamily(kNotoFile, "Noto Sans CJK SC", &error);
        ASSERT_TRUE(face) << error;
        ASSERT_TRUE(face->setPixelSize(16, &error)) << error;
        renderer_ = new LineRenderer(std::move(*face), true);
    }
    static void TearDownTestSuite() {
        delete renderer_;
        renderer_ = nullptr;
    }

    // A 180 x 32 question area with the line 3 pixels from its left, as a page shows it.
    static common::Picture line(std::string_view utf8) {
        common::Picture area = filled(180, 32, kQuestionBackground);
        renderer_->draw(area, 3, 4, cp936(utf8), common::kBlack);
        return area;
    }
    // One character alone in a 32 x 32 cell, as a character sheet shows it.
    static common::Picture cell(const std::string& cp936Character) {
        common::Picture picture = filled(32, 32, kQuestionBackground);
        renderer_->draw(picture, 3, 4, cp936Character, common::kBlack);
        return picture;
    }
    static std::string read(const common::Picture& area, const GlyphDictionary& dictionary) {
        return recogniseText(area, colours(), dictionary, 1.0);
    }
    static ColourDescription colours() { return *ColourDescription::parse(kBrowserColours); }

    static inline LineRenderer* renderer_ = nullptr;
};

TEST_F(Learning, ASheetOfCharactersReadsLinesOfThemInAnyOrder) {
    auto characters = characterSetFromText("题目：长颈鹿乒乓球一二三川八小");
    ASSERT_TRUE(characters);
    std::vector<common::Picture> pictures;
    for (const auto& c : *characters) pictures.push_back(cell(c));
    pictures.push_back(filled(32, 32, kQuestionBackground));  // a character without ink is skipped
    characters->push_back(cp936("　"));
    std::string error;
    const auto dictionary = dictionaryFromCharacterPictures(pictures, *characters, colours(), &error);
    ASSERT_TRUE(dictionary) << error;
    EXPECT_EQ(dictionary->glyphs().size(), characters->size() - 1);
    for (const char* text : {"题目：乒乓球", "题目：鹿颈长", "题目：一二三", "题目：川八小一", "题目：三"})
        EXPECT_EQ(read(line(text), *dictionary), cp936(text)) << text;
}

TEST_F(Learning, ASheetIsRefusedWhenItsPicturesDoNotFitItsCharacters) {
    const std::vector<std::string> two{cp936("一"), cp936("二")};
    struct Case {
        const char* name;
        std::vector<common::Picture> pictures;
        std::vector<std::string> characters;
        const char* error;
    } cases[] = {
        {"more characters than pictures", {cell(cp936("一"))}, two, "1 pictures for 2 characters"},
        {"pictures of two sizes", {cell(cp936("一")), filled(20, 32, kQuestionBackground)}, two, "differ in size"},
        {"no text at all", {filled(32, 32, kQuestionBackground), filled(32, 32, kQuestionBackground)}, two,
         "no picture shows text"},
        {"two characters in one entry", {cell(cp936("一")), cell(cp936("二"))}, {cp936("一"), cp936("二三")},
         "is not one character"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(dictionaryFromCharacterPictures(c.pictures, c.characters, colours(), &error)) << c.name;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
    }
}

TEST_F(Learning, SheetPagesHoldEveryCharacterOnceAndTheirPicturesMakeTheDictionary) {
    std::vector<std::string> characters = charactersOf(CharacterRange::Gb2312Level1);
    for (auto& c : charactersOf(CharacterRange::Gb2312Level2)) characters.push_back(c);
    const auto pages = characterSheet("Noto Sans CJK SC", 16, characters);
    ASSERT_EQ(pages.size(), 2u);  // 64 x 64 squares of 32 pixels on a page
    EXPECT_EQ(pages[0].characters.size(), 4096u);
    EXPECT_EQ(pages[1].characters.size(), characters.size() - 4096);
    EXPECT_EQ(pages[0].width, 2048);
    EXPECT_EQ(pages[0].height, 2048);
    EXPECT_EQ(pages[1].height, static_cast<int>((characters.size() - 4096 + 63) / 64) * 32);
    EXPECT_NE(pages[0].html.find("16px \"Noto Sans CJK SC\""), std::string::npos);
    EXPECT_NE(pages[0].html.find(common::cp936ToUtf8(characters[0])), std::string::npos);
    EXPECT_NE(pages[0].html.find("background: #fef89a"), std::string::npos) << "the Flash editions' field";
    EXPECT_NE(pages[0].html.find("color: #000000"), std::string::npos);
    // A browser game's own colours: dark grey on white (0x00BBGGRR).
    const auto ownColours = characterSheet("Noto Sans CJK SC", 16, {characters[0]}, {0xffffff, 0x563412});
    EXPECT_NE(ownColours[0].html.find("background: #ffffff"), std::string::npos);
    EXPECT_NE(ownColours[0].html.find("color: #123456"), std::string::npos);

    // Pictures of a small sheet, each character where its page puts it.
    auto few = characterSetFromText("题目：长颈鹿");
    const auto sheet = characterSheet("Noto Sans CJK SC", 16, *few);
    ASSERT_EQ(sheet.size(), 1u);
    common::Picture picture = filled(sheet[0].width, sheet[0].height, kQuestionBackground);
    for (std::size_t i = 0; i < few->size(); ++i)
        renderer_->draw(picture, static_cast<int>(i % sheet[0].columns) * sheet[0].cell + 3,
                        static_cast<int>(i / sheet[0].columns) * sheet[0].cell + 4, (*few)[i], common::kBlack);
    std::string error;
    const auto dictionary = buildBrowserDictionary(
        "Noto Sans CJK SC", 16, *few, colours(), [&](const SheetPage&, std::string*) { return std::optional(picture); }, &error);
    ASSERT_TRUE(dictionary) << error;
    EXPECT_EQ(read(line("题目：鹿颈长"), *dictionary), cp936("题目：鹿颈长"));

    // A browser that draws nothing, and a picture smaller than its page.
    EXPECT_FALSE(buildBrowserDictionary("Noto Sans CJK SC", 16, *few, colours(),
                                        [](const SheetPage&, std::string* why) -> std::optional<common::Picture> {
                                            *why = "no browser";
                                            return std::nullopt;
                                        },
                                        &error));
    EXPECT_EQ(error, "no browser");
    EXPECT_FALSE(dictionaryFromSheet(sheet, {filled(10, 10, kQuestionBackground)}, colours(), &error));
    EXPECT_NE(error.find("smaller than the page"), std::string::npos) << error;
}

TEST_F(Learning, TheTypedWordIsLearntWhenTheLineShowsAsManyCharacters) {
    struct Case {
        const char* shown;
        const char* typed;
        bool learnt;
        const char* error;
    } cases[] = {
        {"题目：长颈鹿", "题目：长颈鹿", true, ""},
        {"题目：长颈鹿", "题目：长 颈 鹿", true, ""},  // spaces are not characters
        {"题目：川八小", "题目：川八小", true, ""},   // blank columns inside characters
        {"题目：长颈鹿", "题目：长颈", false, "more characters than the 5"},
        {"题目：长颈", "题目：长颈鹿", false, "fewer than the 6 characters"},
        {"", "题目：长颈鹿", false, "no text in these colours"},
    };
    for (const Case& c : cases) {
        GlyphDictionary dictionary;
        std::string error;
        const auto report = learnWord(dictionary, line(c.shown), colours(), cp936(c.typed), &error);
        EXPECT_EQ(report.has_value(), c.learnt) << c.shown << " / " << c.typed << ": " << error;
        if (report) {
            EXPECT_EQ(report->added, static_cast<int>(splitCp936(cp936(c.shown))->size())) << c.shown;
            EXPECT_EQ(read(line(c.shown), dictionary), cp936(c.shown));
        } else {
            EXPECT_NE(error.find(c.error), std::string::npos) << c.shown << " / " << c.typed << ": " << error;
            EXPECT_TRUE(dictionary.empty()) << "a refused line leaves the dictionary as it was";
        }
    }
}

TEST_F(Learning, LearntGlyphsTakeTheCellOfTheDictionarysGlyphsAndReplaceOnesDrawnOtherwise) {
    // The prefix from the sheet; the word's characters not yet known, 长 known but drawn otherwise.
    std::vector<common::Picture> pictures;
    std::vector<std::string> characters;
    for (const char* c : {"题", "目", "：", "鹿"}) {
        characters.push_back(cp936(c));
        pictures.push_back(cell(cp936(c)));
    }
    std::string error;
    auto dictionary = dictionaryFromCharacterPictures(pictures, characters, colours(), &error);
    ASSERT_TRUE(dictionary) << error;
    Glyph stale = dictionary->glyphs()[0];
    stale.text = cp936("长");
    dictionary->add(stale);
    const int cellHeight = dictionary->glyphs()[0].height;

    const auto report = learnWord(*dictionary, line("题目：长颈鹿"), colours(), cp936("题目：长颈鹿"), &error);
    ASSERT_TRUE(report) << error;
    EXPECT_EQ(report->unchanged, 4);  // 题 目 ： 鹿
    EXPECT_EQ(report->replaced, 1);   // 长
    EXPECT_EQ(report->added, 1);      // 颈
    EXPECT_EQ(dictionary->glyphs().size(), 6u);
    for (const Glyph& g : dictionary->glyphs()) EXPECT_EQ(g.height, cellHeight) << g.text;
    // Read together with the sheet's glyphs, in an order never shown.
    EXPECT_EQ(read(line("题目：鹿颈长"), *dictionary), cp936("题目：鹿颈长"));

    // A line none of whose characters the dictionary draws so cannot be placed in its cell.
    EXPECT_FALSE(learnWord(*dictionary, line("一二三"), colours(), cp936("一二三"), &error));
    EXPECT_NE(error.find("rows are unknown"), std::string::npos) << error;
}

TEST_F(Learning, ALearntDictionaryIsSavedAndLoadedBackInTheDictionaryFormat) {
    GlyphDictionary dictionary;
    std::string error;
    ASSERT_TRUE(learnWord(dictionary, line("题目：乒乓球"), colours(), cp936("题目：乒乓球"), &error)) << error;
    ASSERT_TRUE(learnWord(dictionary, line("题目：乓乒"), colours(), cp936("题目：乓乒"), &error)) << error;
    const auto folder = std::filesystem::temp_directory_path() / ("recogniser_learning_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "kestDMtext.txt").string();
    ASSERT_TRUE(dictionary.save(path, &error)) << error;
    const auto loaded = GlyphDictionary::load(path, &error);
    std::filesystem::remove_all(folder);
    ASSERT_TRUE(loaded) << error;
    EXPECT_EQ(loaded->glyphs(), dictionary.glyphs());
    EXPECT_EQ(read(line("题目：球乓乒"), *loaded), cp936("题目：球乓乒"));
}

}  // namespace
}  // namespace plugin::builder
