// The dictionary builder on the real fonts: the default face's built-in bitmaps, the character
// sets, anti-aliased outlines of another face, the command line, and learning from a screenshot.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "tests/common/strange_files.h"
#include "common/bmp.h"
#include "console/plugin/builder/builder_cli.h"
#include "console/plugin/builder/character_set.h"
#include "console/plugin/builder/dictionary_builder.h"
#include "console/plugin/builder/line_renderer.h"
#include "console/plugin/text_recogniser.h"
#include "tests/plugin/recogniser_fixture.h"

namespace plugin::builder {
namespace {

using namespace plugin::testing;

// This is a font collection holding several faces, so whoever opens it must also pick a face, by
// family name or by face number.
constexpr const char* kNotoFile = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";

// Hands out the face with its pixel size already set, so callers can render at once.
FontFace defaultFace() {
    std::string error;
    auto face = FontFace::openFamily(kDefaultFontFile, kDefaultFontFamily, &error);
    EXPECT_TRUE(face) << error;
    EXPECT_TRUE(face->setPixelSize(kDefaultPixelSize, &error)) << error;
    // Dereferencing the result gives an lvalue, so without the move the return would need a copy
    // of the face.
    return std::move(*face);
}

// The sets hold code page 936 bytes while the tests spell characters in UTF-8, so the character is
// converted before the search; comparing the literals directly would match ASCII only.
bool contains(const std::vector<std::string>& set, std::string_view utf8) {
    return std::find(set.begin(), set.end(), cp936(utf8)) != set.end();
}

TEST(DefaultFont, IsTheSharpFaceWithItsOwnTwelvePixelBitmaps) {
    const FontFace face = defaultFace();
    EXPECT_EQ(face.familyName(), "WenQuanYi Zen Hei Sharp");
    EXPECT_TRUE(face.usesBitmapStrike());
    // Rendering takes a Unicode code point, unlike fontGlyph below, which takes code page 936
    // text. The false asks for no anti-aliasing.
    const auto glyph = face.render(U'题', false);
    ASSERT_TRUE(glyph);
    EXPECT_TRUE(glyph->fromBitmapStrike);
    EXPECT_EQ(glyph->advance, 12);
    // Coverage runs from 0 to 255, and only fully inked pixels are counted, so an empty or faint
    // bitmap cannot pass.
    EXPECT_GT(std::count(glyph->coverage.begin(), glyph->coverage.end(), 255), 40);
}

TEST(DefaultFont, GlyphsAreTheCellTallAndCutToTheirInk) {
    const FontFace face = defaultFace();
    const auto question = fontGlyph(face, cp936("题"), {});
    ASSERT_TRUE(question);
    // Only the sides are cut. Blank rows above and below the ink stay, so glyphs of one face share
    // the same height and their rows line up.
    EXPECT_EQ(question->height, face.cellHeight());
    EXPECT_GT(std::count(question->ink.begin(), question->ink.end(), 1), 40);
    // Cut to the ink: the first and last columns have some.
    auto columnHasInk = [&](const Glyph& g, int x) {
        for (int y = 0; y < g.height; ++y)
            if (g.inkAt(x, y)) return true;
        return false;
    };
    EXPECT_TRUE(columnHasInk(*question, 0));
    EXPECT_TRUE(columnHasInk(*question, question->width - 1));
    // 川 keeps its blank columns inside.
    const auto river = fontGlyph(face, cp936("川"), {});
    ASSERT_TRUE(river);
    int blankInside = 0;
    // The end columns are left out because they were just shown to hold ink for 题 and a cut glyph
    // has ink there. The three strokes of 川 leave two gaps, so at least two blank columns must
    // remain.
    for (int x = 1; x + 1 < river->width; ++x) blankInside += columnHasInk(*river, x) ? 0 : 1;
    EXPECT_GE(blankInside, 2);
}

TEST(CharacterSets, HoldTheTwoGb2312LevelsAsciiAndFullWidthPunctuation) {
    // GB2312 defines 3755 characters in its first level and 3008 in its second. The 94 ASCII
    // characters are 0x21 to 0x7E, the printable ones without the space.
    EXPECT_EQ(charactersOf(CharacterRange::Gb2312Level1).size(), 3755u);
    EXPECT_EQ(charactersOf(CharacterRange::Gb2312Level2).size(), 3008u);
    EXPECT_EQ(charactersOf(CharacterRange::Ascii).size(), 94u);
    const auto all = defaultCharacterSet();
    for (const char* character : {"题", "目", "：", "，", "。", "啊", "齄", "A", "~", "！"})
        EXPECT_TRUE(contains(all, character)) << character;
    // A glyph is recognised by its ink, and a space has none.
    EXPECT_FALSE(contains(all, " "));

    std::string error;
    // One set is named twice on purpose: the count of "A" below shows that the overlap is merged
    // and not listed twice.
    const auto some = characterSetByNames("ascii,punctuation,ascii", &error);
    ASSERT_TRUE(some) << error;
    EXPECT_TRUE(contains(*some, "："));
    EXPECT_FALSE(contains(*some, "题"));
    EXPECT_EQ(std::count(some->begin(), some->end(), "A"), 1);
    // One unknown name fails the whole request, and the error quotes the name so the user can find
    // it.
    EXPECT_FALSE(characterSetByNames("gb2312-3", &error));
    EXPECT_NE(error.find("gb2312-3"), std::string::npos);

    const auto fromText = characterSetFromText("题目 题\n川a", &error);
    ASSERT_TRUE(fromText) << error;
    // Characters come in the order they first appear. The second 题, the space and the line break
    // are dropped, which leaves four entries.
    EXPECT_EQ(*fromText, (std::vector<std::string>{cp936("题"), cp936("目"), cp936("川"), "a"}));
    // Code page 936 has no form for this four-byte UTF-8 character, so the text is refused instead
    // of being shortened silently.
    EXPECT_FALSE(characterSetFromText("\xF0\x9F\x98\x80", &error));
}

TEST(DefaultDictionary, HasTheQuestionLineAndKeepsTheFirstOfCharactersDrawnAlike) {
    const FontFace face = defaultFace();
    BuildReport report;
    const GlyphDictionary dictionary = buildDictionary(face, defaultCharacterSet(), {}, &report);
    // The two GB2312 levels and ASCII give 3755 + 3008 + 94 = 6857 characters, so more than 7000
    // can only be reached when the full-width punctuation is added too.
    EXPECT_GT(report.added, 7000);
    EXPECT_EQ(report.missing, 0);
    std::vector<std::string> texts;
    for (const Glyph& g : dictionary.glyphs()) texts.push_back(g.text);
    // Both colons are expected, so their cut drawings must differ: of characters drawn alike only
    // the first is kept.
    for (const char* character : {"题", "目", "：", ":", "川", "八", "小"}) EXPECT_TRUE(contains(texts, character)) << character;
    // No two glyphs with the same pixels.
    std::set<std::pair<int, std::vector<std::uint8_t>>> drawn;
    // emplace reports false when the same width and ink were already seen. Two such glyphs would
    // leave a reader no way to tell their characters apart.
    for (const Glyph& g : dictionary.glyphs()) EXPECT_TRUE(drawn.emplace(g.width, g.ink).second) << g.text;
}

TEST(DefaultDictionary, TheBuildPutsItBesideTheConsoleAndItReadsTheQuestionLine) {
    std::string error;
    // This reads the file that the build wrote into the binary folder, not one made by the test,
    // so the dictionary has to be built before the test runs.
    const auto shipped = GlyphDictionary::load(std::string(ZORVEX_BIN_DIR) + "/KEdata/kestDMtext.txt", &error);
    ASSERT_TRUE(shipped) << error;
    auto renderer = LineRenderer::openDefault(&error);
    ASSERT_TRUE(renderer) << error;
    // The question areas of both editions, the line where the test game puts it.
    for (auto [width, height] : {std::pair{193, 22}, {186, 24}}) {
        common::Picture area = filled(width, height, kQuestionBackground);
        // The line is centred vertically, so its row depends on the area's height: a cell of 16
        // rows would start at row 3 in the first area and at row 4 in the second. Reading must not
        // rely on a fixed row.
        renderer->draw(area, 3, (height - renderer->cellHeight()) / 2, cp936("题目：小川八"), common::kBlack);
        EXPECT_EQ(recogniseText(area, *ColourDescription::parse(kQuestionColours), *shipped, 1.0), cp936("题目：小川八"));
    }
}

TEST(AntiAliasedFont, ReadsLinesDrawnWithTheSameFaceAndSize) {
    std::string error;
    auto face = FontFace::openFamily(kNotoFile, "Noto Sans CJK SC", &error);
    ASSERT_TRUE(face) << error;
    ASSERT_TRUE(face->setPixelSize(14, &error)) << error;
    // With no built-in bitmaps at this size, glyphs come from scaled outlines, the case the
    // default face does not cover.
    EXPECT_FALSE(face->usesBitmapStrike());
    auto characters = characterSetFromText("题目：川八小长颈鹿乒乓球", &error);
    FontGlyphOptions options;
    // The dictionary and the renderer below must both be anti-aliased. If only one were, edge
    // pixels would differ and the glyphs would not match the drawn line.
    options.antiAliased = true;
    const GlyphDictionary dictionary = buildDictionary(*face, *characters, options);
    const auto grey = face->render(U'题', true);
    ASSERT_TRUE(grey);
    // Values strictly between 0 and 255 prove that the edges really are grey; otherwise the reads
    // below would only repeat the black-and-white case.
    EXPECT_TRUE(std::any_of(grey->coverage.begin(), grey->coverage.end(), [](auto v) { return v > 0 && v < 255; }));

    // The face is moved into the renderer here, so building the dictionary and rendering the grey
    // sample have to come first.
    LineRenderer renderer(std::move(*face), true);
    for (const char* line : {"题目：川八小", "题目：长颈鹿", "题目：乒乓球"}) {
        common::Picture area = filled(193, 22, kQuestionBackground);
        renderer.draw(area, 3, 0, cp936(line), common::kBlack);
        EXPECT_EQ(recogniseText(area, *ColourDescription::parse(kQuestionColours), dictionary, 1.0), cp936(line)) << line;
    }
}

// Runs the command line inside the test process. run() keeps what the command printed in out_ and
// err_ and returns its exit status, and path() names files in a folder that belongs to the current
// test.
class BuilderCommand : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep tests running at the same time out of each other's
        // files.
        folder_ = std::filesystem::temp_directory_path() /
                  ("recognition_builder_" + std::to_string(getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // An aborted run may have left a folder of the same name behind, and old files in it could
        // change a result.
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    int run(std::vector<std::string> arguments) {
        // Tests call this several times. Without emptying both streams, a search for a message
        // could find one from an earlier call.
        out_.str("");
        err_.str("");
        return runDictionaryBuilder(arguments, out_, err_);
    }
    std::string path(const char* name) const { return (folder_ / name).string(); }

    std::filesystem::path folder_;
    std::ostringstream out_, err_;
};

TEST_F(BuilderCommand, BuildsADictionaryFromAFontFile) {
    // The family is given in lower case although the face calls itself "WenQuanYi Zen Hei Sharp",
    // so this also checks that case is ignored.
    ASSERT_EQ(run({"font", "--font", kDefaultFontFile, "--family", "wenquanyi zen hei sharp", "--size", "12",
                   "--characters", "gb2312-1,punctuation", "--output", path("d.txt")}),
              0)
        << err_.str();
    EXPECT_NE(out_.str().find("built-in bitmaps"), std::string::npos) << out_.str();
    std::string error;
    const auto dictionary = GlyphDictionary::load(path("d.txt"), &error);
    ASSERT_TRUE(dictionary) << error;
    // Level 1 supplies at most 3755 glyphs, so passing 3800 takes at least 46 more from the
    // punctuation set.
    EXPECT_GT(dictionary->glyphs().size(), 3800u);

    // The temporary stream is destroyed at the end of the statement, which writes out and closes
    // the file before the builder opens it. The line break is no character, so three glyphs are
    // expected.
    std::ofstream(path("chars.txt")) << "川八小\n";
    // Here the face is chosen by its number in the collection, the alternative to --family; giving
    // both is refused.
    ASSERT_EQ(run({"font", "--font", kNotoFile, "--face", "2", "--size", "14", "--anti-aliased", "--threshold", "100",
                   "--characters-file", path("chars.txt"), "--output", path("n.txt")}),
              0)
        << err_.str();
    EXPECT_EQ(GlyphDictionary::load(path("n.txt"))->glyphs().size(), 3u);
}

// A list of characters that is a FIFO is a list that cannot be read, said at once.
TEST_F(BuilderCommand, ACharactersFileThatIsAFifoCannotBeRead) {
    ASSERT_TRUE(strange_files::makeFifo(path("chars.txt")));
    // Opening a FIFO for reading normally blocks until someone opens it for writing. The watch
    // must exist before the run so that it can tell afterwards whether the builder was stuck
    // there.
    strange_files::FifoWatch watch(path("chars.txt"));
    EXPECT_EQ(run({"font", "--font", kDefaultFontFile, "--size", "12", "--characters-file", path("chars.txt"),
                   "--output", path("d.txt")}),
              1);
    EXPECT_FALSE(watch.waited()) << "the builder waited for a writer";
    EXPECT_NE(err_.str().find("cannot read " + path("chars.txt") + ": a FIFO"), std::string::npos) << err_.str();
}

// One command line that must fail, with its exit status and a piece of the error text. Status 2
// means the arguments themselves are wrong; status 1 means they were understood but a file, font
// family or character set could not be used.
struct BadCommand {
    std::vector<std::string> arguments;
    int status;
    const char* says;
};

TEST_F(BuilderCommand, RefusesBadArgumentsAndMissingFiles) {
    const std::string font = kDefaultFontFile;
    // Each command is meant to have one mistake, so the expected message can only come from that
    // check. The learn cases with status 2 name a screenshot that is never created here, so the
    // arguments must be checked before the picture is opened.
    const std::vector<BadCommand> cases = {
        {{}, 2, "no mode"},
        {{"draw"}, 2, "unknown mode"},
        {{"font", "--font", font, "--size", "12"}, 2, "--output is required"},
        {{"font", "--font", font, "--size", "0", "--output", "x"}, 2, "--size"},
        {{"font", "--font", font, "--size", "12px", "--output", "x"}, 2, "--size"},
        {{"font", "--font", font, "--size", "12", "--output"}, 2, "needs a value"},
        {{"font", "--font", font, "--size", "12", "--size", "12", "--output", "x"}, 2, "twice"},
        {{"font", "--font", font, "--size", "12", "--threshold", "9", "--output", "x"}, 2, "--anti-aliased only"},
        {{"font", "--font", font, "--face", "1", "--family", "x", "--size", "12", "--output", "x"}, 2, "not both"},
        {{"font", "--font", font, "--size", "12", "--colours", "x", "--output", "x"}, 2, "unknown option"},
        {{"font", "--font", "/nonexistent.ttf", "--size", "12", "--output", "x"}, 1, "cannot open"},
        {{"font", "--font", font, "--family", "Comic Sans", "--size", "12", "--output", "x"}, 1, "no face of the family"},
        {{"font", "--font", font, "--size", "12", "--characters", "emoji", "--output", "x"}, 1, "unknown character set"},
        {{"font", "--font", font, "--size", "12", "--output", "/nonexistent/d.txt"}, 1, "cannot write"},
        {{"learn", "--screenshot", "x.bmp", "--text", "a", "--dictionary", "d"}, 2, "--colours is required"},
        {{"learn", "--screenshot", "/nonexistent.bmp", "--text", "a", "--colours", "000000", "--dictionary", "d"}, 1,
         "Bitmap image is not valid"},
        {{"learn", "--screenshot", "x.bmp", "--text", "a", "--colours", "b@", "--dictionary", "d"}, 2,
         "colour description"},
        {{"learn", "--screenshot", "x.bmp", "--text", "\xF0\x9F\x98\x80", "--colours", "000000", "--dictionary", "d"},
         2, "code page 936"},
    };
    for (const BadCommand& c : cases) {
        EXPECT_EQ(run(c.arguments), c.status) << err_.str();
        EXPECT_NE(err_.str().find(c.says), std::string::npos) << err_.str();
    }
}

// A screenshot of a question line drawn with the default font.
common::Picture screenshotOf(std::string_view utf8Line) {
    auto renderer = LineRenderer::openDefault();
    common::Picture line = filled(160, 20, kQuestionBackground);
    // The margins leave the text away from the picture's edges, so learning has to find where the
    // line starts by its colours.
    renderer->draw(line, 4, 2, cp936(utf8Line), common::kBlack);
    return line;
}

TEST_F(BuilderCommand, LearnsTheGlyphsOfAScreenshotAndReadsThatTextBack) {
    common::writeBmpFile(path("line.bmp"), screenshotOf("小川八题目：a1"));
    ASSERT_EQ(run({"learn", "--screenshot", path("line.bmp"), "--text", "小川八题目：a1", "--colours", kQuestionColours,
                   "--dictionary", path("learnt.txt")}),
              0)
        << err_.str();
    // The line holds eight different characters, hence eight glyphs.
    EXPECT_NE(out_.str().find("learnt 8 glyphs"), std::string::npos) << out_.str();
    auto dictionary = GlyphDictionary::load(path("learnt.txt"));
    ASSERT_TRUE(dictionary);
    const auto colours = *ColourDescription::parse(kQuestionColours);
    // The same characters in another order, and below in another mix of widths, can only be read
    // if each glyph was cut out exactly.
    EXPECT_EQ(recogniseText(screenshotOf("题目：小川八"), colours, *dictionary, 1.0), cp936("题目：小川八"));
    EXPECT_EQ(recogniseText(screenshotOf("1a川"), colours, *dictionary, 1.0), cp936("1a川"));

    // Learning the same again adds nothing; a new line adds only what is new.
    common::writeBmpFile(path("line2.bmp"), screenshotOf("川儿"));
    // The typed space is not counted as a character. 川 is already known and 儿 is new, so the eight
    // glyphs become nine.
    ASSERT_EQ(run({"learn", "--screenshot", path("line2.bmp"), "--text", "川 儿", "--colours", kQuestionColours,
                   "--dictionary", path("learnt.txt")}),
              0)
        << err_.str();
    EXPECT_NE(out_.str().find("learnt 1 glyphs, 1 already known, 9 in all"), std::string::npos) << out_.str();
}

TEST_F(BuilderCommand, LearningRefusesATextThatDoesNotFitTheScreenshot) {
    common::writeBmpFile(path("line.bmp"), screenshotOf("二三"));
    EXPECT_EQ(run({"learn", "--screenshot", path("line.bmp"), "--text", "二三四", "--colours", kQuestionColours,
                   "--dictionary", path("learnt.txt")}),
              1);
    EXPECT_NE(err_.str().find("fewer than the 3 characters"), std::string::npos) << err_.str();
    // A refused line must not leave a dictionary behind, not even an empty one.
    EXPECT_FALSE(std::filesystem::exists(path("learnt.txt")));

    // The text fits the screenshot this time, so the existing file is the only reason to fail. It
    // is reported and not taken for an empty dictionary.
    std::ofstream(path("broken.txt")) << "not a dictionary\n";
    EXPECT_EQ(run({"learn", "--screenshot", path("line.bmp"), "--text", "二三", "--colours", kQuestionColours,
                   "--dictionary", path("broken.txt")}),
              1);
    EXPECT_NE(err_.str().find("not a glyph dictionary"), std::string::npos) << err_.str();

    common::writeBmpFile(path("blank.bmp"), filled(50, 20, kQuestionBackground));
    EXPECT_EQ(run({"learn", "--screenshot", path("blank.bmp"), "--text", "小", "--colours", kQuestionColours,
                   "--dictionary", path("learnt.txt")}),
              1);
    EXPECT_NE(err_.str().find("no text"), std::string::npos) << err_.str();
}

TEST(LearnGlyphs, CutsCharactersWithBlankColumnsInsideByTheirWidths) {
    // 川 八 小 儿 each show two or three marks; cut at blank columns they would be ten glyphs.
    const auto glyphs = learnGlyphs(screenshotOf("川八小儿"), *ColourDescription::parse(kQuestionColours), cp936("川八小儿"));
    ASSERT_TRUE(glyphs);
    ASSERT_EQ(glyphs->size(), 4u);
    const FontFace face = defaultFace();
    // The font's own cut glyphs serve as the measure: equal widths mean each cut fell between two
    // characters and not in a gap inside one.
    for (const Glyph& learnt : *glyphs) {
        const auto drawn = fontGlyph(face, learnt.text, {});
        ASSERT_TRUE(drawn);
        EXPECT_EQ(learnt.width, drawn->width) << learnt.text;
    }
}

}  // namespace
}  // namespace plugin::builder
