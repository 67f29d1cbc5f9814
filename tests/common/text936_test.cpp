#include "common/text936.h"

#include <gtest/gtest.h>

#include "common/error.h"

using common::cp936ToUtf8;
using common::findOccurrence;
using common::occursIn;
using common::utf8ToCp936;

namespace {

struct OccurrenceCase {
    const char* searched;
    const char* wanted;
    int expected;
};

TEST(Occurrence, Table) {
    const OccurrenceCase cases[] = {
        {"image", "age", 3},
        {"image", "", 1},
        {"image", "IMAGE", 0},
        {"image", "image", 1},
        {"image", "imagex", 0},
        {"", "", 0},
        {"", "a", 0},
        {"aaa", "aa", 1},
        {"abcabc", "cab", 3},
        {"a", "a", 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(findOccurrence(c.searched, c.wanted), c.expected) << '"' << c.searched << "\" / \"" << c.wanted << '"';
    }
}

TEST(Occurrence, TwoByteCharactersAreNeverMatchedFromTheirSecondByte) {
    // "\xB0\xA1" is one character (啊); "\xA1" alone must not match inside it.
    const std::string searched = "\xB0\xA1" "x\xA1";
    EXPECT_EQ(findOccurrence(searched, "\xA1"), 4);
    EXPECT_EQ(findOccurrence("\xB0\xA1", "\xA1"), 0);
    // Two characters "\xB0\xB0" "\xB0\xA1": the bytes "\xB0\xB0" at position 2 straddle them.
    EXPECT_EQ(findOccurrence("\xB0\xB0\xB0\xA1", "\xB0\xA1"), 3);
    EXPECT_EQ(findOccurrence("\xB0\xB0\xB0\xA1", "\xB0\xB0"), 1);
    EXPECT_EQ(findOccurrence("\xC1\xB0\xB0\xA1", "\xB0\xB0"), 0);
    // A lone lead byte at the end is a character start of its own.
    EXPECT_EQ(findOccurrence("ab\xB0", "\xB0"), 3);
    // ASCII after a two-byte character.
    EXPECT_EQ(findOccurrence("\xB9\xB7" "age", "age"), 3);
}

TEST(Occurrence, NullTextIsEmpty) {
    EXPECT_EQ(findOccurrence(std::string_view(), std::string_view()), 0);
    EXPECT_EQ(findOccurrence("x", std::string_view()), 1);
    EXPECT_TRUE(occursIn("image", "age"));
    EXPECT_FALSE(occursIn("", ""));
}

TEST(Cp936, Dog) {
    EXPECT_EQ(utf8ToCp936("狗"), "\xB9\xB7");
    EXPECT_EQ(cp936ToUtf8("\xB9\xB7"), "狗");
}

TEST(Cp936, QuestionPrefix) {
    const std::string cp936 = utf8ToCp936("本次题目是：");
    EXPECT_EQ(cp936, "\xB1\xBE\xB4\xCE\xCC\xE2\xC4\xBF\xCA\xC7\xA3\xBA");
    EXPECT_EQ(cp936.size(), 12u);
    EXPECT_EQ(cp936ToUtf8(cp936), "本次题目是：");
    // The full-width colon is found as a character, as the console's search reads the title.
    EXPECT_EQ(findOccurrence(cp936 + utf8ToCp936("狗"), "\xA3\xBA"), 11);
}

TEST(Cp936, AsciiAndEmptyPassThrough) {
    EXPECT_EQ(utf8ToCp936(""), "");
    EXPECT_EQ(cp936ToUtf8(""), "");
    EXPECT_EQ(utf8ToCp936("timu.bmp"), "timu.bmp");
    EXPECT_EQ(cp936ToUtf8("timu.bmp"), "timu.bmp");
}

TEST(Cp936, UnconvertibleCharactersBecomeQuestionMarks) {
    EXPECT_EQ(utf8ToCp936("a\xF0\x9F\x98\x80" "b"), "a?b");  // an emoji has no code page 936 form
    EXPECT_EQ(cp936ToUtf8("a\xFF"), "a?");
}


// What a mail may name as its charset, with what iconv makes of bytes that are cut off or wrong
// in it. EUC-CN takes a lone lead byte at the end whole before it fails; the others leave it.
TEST(Conversion, CutOffAndInvalidBytesBecomeQuestionMarksInEveryCharset) {
    struct Case {
        const char* from;
        std::string text;
        std::string cp936;
    };
    const Case cases[] = {
        {"euccn", "\xC9", "?"},
        {"cn-gb", "\xC9", "?"},
        {"euccn", "ab\xC9", "ab?"},
        {"euccn", "\xB9\xB7\xC9", "\xB9\xB7?"},
        {"GB2312", "\xC9", "?"},
        {"CP936", "\xC9", "?"},
        {"UTF-8", "a\xE7\x8B", "a?"},
        {"UTF-8", "\xFF\xFEx", "??x"},
        {"UTF-16LE", "a", "?"},
        {"BIG5", "\xA4", "?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        EXPECT_EQ(common::convertEncoding(c.text, "CP936", c.from), c.cp936);
    }
    // The same bytes to UTF-8.
    EXPECT_EQ(common::convertEncoding("\xC9", "UTF-8", "euccn"), "?");
    EXPECT_EQ(common::convertEncoding("\xB9\xB7\xC9", "UTF-8", "euccn"), "狗?");
}

TEST(Conversion, LongOutputGrowsAndShiftStatesAreClosed) {
    // A text several times longer once converted (each byte of Latin-1 a two-byte character).
    const std::string latin1(5000, '\xE9');
    const std::string utf8 = common::convertEncoding(latin1, "UTF-8", "ISO-8859-1");
    EXPECT_EQ(utf8.size(), 10000u);
    EXPECT_EQ(utf8.substr(0, 4), "é\xC3\xA9");
    // To a charset with shift states the text ends back in the initial state.
    const std::string jis = common::convertEncoding("日本a", "ISO-2022-JP", "UTF-8");
    EXPECT_EQ(jis.substr(0, 3), "\x1B$B");
    EXPECT_EQ(jis.substr(jis.size() - 4), "\x1B(Ba");
    EXPECT_EQ(common::convertEncoding(jis, "UTF-8", "ISO-2022-JP"), "日本a");
}

TEST(Conversion, AnUnknownCharsetThrows) {
    EXPECT_THROW(common::convertEncoding("x", "CP936", "no-such-charset"), common::Error);
}

}  // namespace
