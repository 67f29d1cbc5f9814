// The glyph dictionary file: what the writer writes the reader reads back, and the reader
// refuses bad files with a reason before allocating for them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "console/plugin/glyph_dictionary.h"
#include "console/plugin/text_recogniser.h"
#include "tests/common/strange_files.h"
#include "tests/plugin/recogniser_fixture.h"

namespace plugin {
namespace {

using testing::cp936;
using testing::glyphFromRows;

// Besides ordinary characters this holds the two that mean something in the file: a backslash
// starts an escape and a # starts a comment. Keep the order when adding glyphs, since a test below
// takes 川 as glyph 0 and ： as glyph 4.
GlyphDictionary sampleDictionary() {
    GlyphDictionary dictionary;
    dictionary.add(glyphFromRows("川", {"#...#...#", "#...#...#", "#...#...#", "#.......#"}));
    dictionary.add(glyphFromRows("\\", {"#..", ".#.", "..#"}));
    dictionary.add(glyphFromRows("#", {".#.#.", "#####", ".#.#."}));
    dictionary.add(glyphFromRows("a", {"#"}));
    dictionary.add(glyphFromRows("：", {"##", "..", "##"}));
    // A character past GB2312 (code page 936 only) and a full 64 x 64 glyph.
    dictionary.add(glyphFromRows("镕", {"#.#", ".#."}));
    std::vector<std::string> big(64, std::string(64, '.'));
    // A row of 64 pixels takes 16 hexadecimal digits. Ink in two opposite corners shows that the
    // first bit of the first row and the last bit of the last row both survive.
    big[63][63] = '#';
    big[0][0] = '#';
    dictionary.add(glyphFromRows("大", big));
    return dictionary;
}

TEST(GlyphDictionaryFile, WhatIsWrittenReadsBackTheSame) {
    const GlyphDictionary dictionary = sampleDictionary();
    const std::string text = dictionary.serialise();
    std::string error;
    const auto back = GlyphDictionary::parse(text, &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->glyphs(), dictionary.glyphs());
    // Writing the parsed dictionary again must give the same bytes, so the text form is stable as
    // well as the glyphs.
    EXPECT_EQ(back->serialise(), text);
}

TEST(GlyphDictionaryFile, OneGlyphALineWithItsCharacterSizeAndHexRows) {
    GlyphDictionary dictionary;
    dictionary.add(glyphFromRows("川", {"#...#...#", "#.......#"}));
    dictionary.add(glyphFromRows(" ", {"#"}));
    // Each digit holds four pixels, leftmost in the highest bit, and the last digit is padded with
    // blanks. Nine pixels #...#...# become 1000 1000 1000, or 888, and #.......# becomes 808. The
    // space is written as \20 because spaces separate the fields.
    EXPECT_EQ(dictionary.serialise(), "kestDMtext 1\n" + std::string("川") + " 9 2 888 808\n\\20 1 1 8\n");
}

TEST(GlyphDictionaryFile, CommentsBlankLinesAndWindowsLineEndsAreSkipped) {
    std::string error;
    // C is 1100 in binary: two inked pixels for the width of 2, then two padding bits that must be
    // blank.
    const auto dictionary = GlyphDictionary::parse("kestDMtext 1\r\n# made by hand\r\n\r\nx 2 1 C\r\n", &error);
    ASSERT_TRUE(dictionary) << error;
    ASSERT_EQ(dictionary->glyphs().size(), 1u);
    EXPECT_EQ(dictionary->glyphs()[0], glyphFromRows("x", {"##"}));
}

// A dictionary text that must be refused. The name becomes part of the test's name, so it has to
// be unique and made of letters, digits or underscores; the reason is a piece of the expected
// error.
struct BadFile {
    const char* name;
    std::string text;
    const char* reason;
};

class GlyphDictionaryRefuses : public ::testing::TestWithParam<BadFile> {};

TEST_P(GlyphDictionaryRefuses, WithTheReasonAndLine) {
    std::string error;
    EXPECT_FALSE(GlyphDictionary::parse(GetParam().text, &error));
    EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
}

// Some cases turn on a single digit. E is 1110, which inks a third pixel in a glyph 2 wide. A
// width of 4 needs one digit, so 80 is too long. Two spaces in a row make an empty field, which is
// then read as the width and refused as a size.
INSTANTIATE_TEST_SUITE_P(
    BadFiles, GlyphDictionaryRefuses,
    ::testing::Values(
        BadFile{"Empty", "", "empty"},
        BadFile{"OtherFormat", "kestDMtext 2\nx 1 1 8\n", "line 1: not a glyph dictionary"},
        BadFile{"TooFewFields", "kestDMtext 1\nx 1\n", "line 2: a glyph needs"},
        BadFile{"MissingRow", "kestDMtext 1\nx 1 3 8 8\n", "expected 3 rows, found 2"},
        BadFile{"ExtraRow", "kestDMtext 1\nx 1 1 8 8\n", "expected 1 rows, found 2"},
        BadFile{"ZeroWidth", "kestDMtext 1\nx 0 1 8\n", "the size"},
        BadFile{"TooWide", "kestDMtext 1\nx 65 1 00000000000000000\n", "the size"},
        // A huge height is refused by its size, not by trying to read that many rows.
        BadFile{"HugeHeight", "kestDMtext 1\nx 1 99999999 8\n", "the size"},
        BadFile{"NegativeSize", "kestDMtext 1\nx -1 1 8\n", "the size"},
        BadFile{"RowNotHex", "kestDMtext 1\nx 4 1 G\n", "row 1 is not hexadecimal"},
        BadFile{"RowTooLong", "kestDMtext 1\nx 4 1 80\n", "row 1 is not 1 hexadecimal digits"},
        BadFile{"PixelsBeyondWidth", "kestDMtext 1\nx 2 1 E\n", "beyond the width"},
        BadFile{"TwoCharacters", "kestDMtext 1\nxy 1 1 8\n", "not one character"},
        BadFile{"NotUtf8", "kestDMtext 1\n\xff\xfe 1 1 8\n", "no code page 936 form"},
        BadFile{"NoCp936Form", "kestDMtext 1\n\xF0\x9F\x98\x80 1 1 8\n", "no code page 936 form"},
        BadFile{"CutOffEscape", "kestDMtext 1\n\\2 1 1 8\n", "cut off"},
        BadFile{"EscapeNotHex", "kestDMtext 1\n\\ZZ 1 1 8\n", "not hexadecimal"},
        BadFile{"DoubleSpace", "kestDMtext 1\nx  1 1 8\n", "the size"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GlyphDictionaryFile, LoadSaysWhichFileIsMissingOrBad) {
    std::string error;
    EXPECT_FALSE(GlyphDictionary::load("/nonexistent/kestDMtext.txt", &error));
    EXPECT_NE(error.find("/nonexistent/kestDMtext.txt"), std::string::npos) << error;

    const auto path = std::filesystem::temp_directory_path() / ("recognition_bad_dictionary_" + std::to_string(getpid()) + ".txt");
    // The glyph claims two rows but has one. The line number found by the parser must reach the
    // caller through load as well.
    std::ofstream(path) << "kestDMtext 1\nx 1 2 8\n";
    EXPECT_FALSE(GlyphDictionary::load(path.string(), &error));
    EXPECT_NE(error.find("line 2"), std::string::npos) << error;
    std::filesystem::remove(path);
}

// The console loads KEdata/kestDMtext.txt on its window thread: a FIFO, a device or a folder
// there is a dictionary that cannot be opened, said at once; a file beyond the limit is refused
// by its size.
TEST(GlyphDictionaryFile, AFifoADeviceAFolderOrAHugeFileIsRefusedAtOnce) {
    const auto folder = std::filesystem::temp_directory_path() / ("recognition_strange_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder / "folder");
    ASSERT_TRUE(strange_files::makeFifo(folder / "fifo"));
    // This device never ends, so a loader that read until the end of the file would not return.
    std::filesystem::create_symlink("/dev/zero", folder / "zero");
    // This is 3 GiB, which a sparse file can claim without filling the disk. The ull suffix is
    // needed because 3 << 30 does not fit a 32-bit int.
    ASSERT_TRUE(strange_files::makeSparse(folder / "huge", 3ull << 30));
    struct Case {
        const char* file;
        const char* says;
    };
    for (const Case& c : {Case{"fifo", "cannot open the glyph dictionary"}, Case{"zero", "cannot open the glyph dictionary"},
                          Case{"folder", "cannot open the glyph dictionary"}, Case{"huge", "larger than the dictionary limit"}}) {
        SCOPED_TRACE(c.file);
        const std::string path = (folder / c.file).string();
        std::string error;
        // The watch is on the FIFO in every round, though only the first case loads it.
        strange_files::FifoWatch watch(folder / "fifo");
        EXPECT_FALSE(GlyphDictionary::load(path, &error));
        EXPECT_FALSE(watch.waited()) << "the load waited for a writer";
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_NE(error.find(path), std::string::npos) << error;
    }
    std::filesystem::remove_all(folder);
}

TEST(GlyphDictionaryFile, SaveThenLoadKeepsEveryGlyph) {
    const auto path = std::filesystem::temp_directory_path() / ("recognition_saved_dictionary_" + std::to_string(getpid()) + ".txt");
    const GlyphDictionary dictionary = sampleDictionary();
    std::string error;
    ASSERT_TRUE(dictionary.save(path.string(), &error)) << error;
    const auto back = GlyphDictionary::load(path.string(), &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->glyphs(), dictionary.glyphs());
    std::filesystem::remove(path);
    // Saving into a folder that does not exist fails and returns false; the folder is not created.
    EXPECT_FALSE(dictionary.save("/nonexistent/folder/kestDMtext.txt", &error));
}

TEST(GlyphDictionaryAdd, ADictionaryMovedFromIsEmptyAndStillReads) {
    GlyphDictionary dictionary = sampleDictionary();
    GlyphDictionary taken = std::move(dictionary);
    EXPECT_TRUE(dictionary.empty());
    // The count is compared with a fresh sample because the first dictionary has just been
    // emptied.
    EXPECT_EQ(taken.glyphs().size(), sampleDictionary().glyphs().size());
    // Both answer reads: the one moved from with nothing, without touching the other's index.
    common::Picture area = testing::filled(20, 8, common::kWhite);
    // 川 is 9 by 4 pixels, so it covers columns 2 to 10 and rows 2 to 5 and lies wholly inside the
    // 20 by 8 area.
    testing::stamp(area, taken.glyphs()[0], 2, 2, common::kBlack);
    const auto colours = *ColourDescription::parse("000000");
    EXPECT_EQ(recogniseText(area, colours, taken, 1.0), cp936("川"));
    // The emptied dictionary is used again and now knows only ：, so the picture of 川 must read as
    // nothing. Index entries left over from before the move could point at the wrong glyph here.
    dictionary.add(taken.glyphs()[4]);
    EXPECT_EQ(recogniseText(area, colours, dictionary, 1.0), "");
}

TEST(GlyphDictionaryAdd, RefusesGlyphsTheFileCouldNotHold) {
    GlyphDictionary dictionary;
    // glyphFromRows checks nothing, which is what lets these bad glyphs be built; the refusal has
    // to come from add.
    Glyph twoCharacters = glyphFromRows("ab", {"#"});
    Glyph noPixels = glyphFromRows("a", {"#"});
    // Width and height still say one pixel while the ink holds none, so the size alone does not
    // reveal the fault.
    noPixels.ink.clear();
    Glyph tooTall = glyphFromRows("a", std::vector<std::string>(65, "#"));
    Glyph cutOff = glyphFromRows("a", {"#"});
    // 0xB4 is the first half of a two-byte character. It is set directly because the helper
    // converts from UTF-8 and yields whole characters.
    cutOff.text = "\xB4";
    for (const Glyph& bad : {twoCharacters, noPixels, tooTall, cutOff})
        EXPECT_THROW(dictionary.add(bad), std::invalid_argument);
    // A refused glyph leaves no trace, so a caller can catch the exception and go on with the
    // dictionary.
    EXPECT_TRUE(dictionary.empty());
}

}  // namespace
}  // namespace plugin
