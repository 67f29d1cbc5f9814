// Blanks cut, letters lowered and hexadecimal digits read, as the settings, mail, page and
// dictionary readers use them.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "common/ascii_text.h"

namespace {

struct TrimCase {
    std::string_view text;
    std::string_view trimmed;
};

// Each row gives an input and what must be left of it; an input that is empty or all blanks ends
// up empty.
TEST(AsciiText, TrimBlanksCutsOnlyTheEnds) {
    const TrimCase cases[] = {
        {"", ""},
        {" \t\r\n ", ""},
        {"  game.example \r", "game.example"},
        {"Ctrl + 1", "Ctrl + 1"},  // blanks inside stay
        {"\xD6\xD0\xCE\xC4 ", "\xD6\xD0\xCE\xC4"},  // code page 936 bytes are no blanks
    };
    for (const auto& c : cases) EXPECT_EQ(common::trimBlanks(c.text), c.trimmed) << '"' << c.text << '"';
}

TEST(AsciiText, LowerAsciiFoldsLettersAndKeepsOtherBytes) {
    EXPECT_EQ(common::lowerAscii("Content-Type: TEXT/Plain; CHARSET=GBK"), "content-type: text/plain; charset=gbk");
    // The four leading bytes all have their high bit set, so they must pass through unchanged
    // while the ASCII F beside them is lowered.
    EXPECT_EQ(common::lowerAscii("\xD6\xD0\xCE\xC4 F4"), "\xD6\xD0\xCE\xC4 f4");
    EXPECT_EQ(common::lowerAscii(""), "");
}

TEST(AsciiText, HexDigitValueReadsBothCasesAndRefusesTheRest) {
    EXPECT_EQ(common::hexDigitValue('0'), 0);
    EXPECT_EQ(common::hexDigitValue('9'), 9);
    EXPECT_EQ(common::hexDigitValue('a'), 10);
    EXPECT_EQ(common::hexDigitValue('F'), 15);
    // These sit just outside the digit ranges: '/' and ':' around 0 to 9, '@' and 'G' around A to
    // F, '`' and 'g' around a to f. '\xB0' is '0' with the high bit set.
    for (char c : {'g', 'G', '/', ':', '@', '`', ' ', '\xB0'}) EXPECT_EQ(common::hexDigitValue(c), -1) << int(c);
}

TEST(AsciiText, HexByteAtNeedsTwoDigitsInsideTheText) {
    EXPECT_EQ(common::hexByteAt("%41", 1), 'A');
    // The index names the first digit, not the escape sign before it: e4 gives 14 * 16 + 4 = 0xE4.
    EXPECT_EQ(common::hexByteAt("=e4=B8", 1), '\xE4');
    EXPECT_EQ(common::hexByteAt("=e4=B8", 4), '\xB8');
    EXPECT_EQ(common::hexByteAt("%4", 1), std::nullopt) << "cut off";
    EXPECT_EQ(common::hexByteAt("%", 1), std::nullopt) << "at the end";
    EXPECT_EQ(common::hexByteAt("%4G", 1), std::nullopt) << "no digit";
}

TEST(AsciiText, PercentDecodedTurnsEscapesIntoBytesAndLeavesBrokenOnesAsTheyStand) {
    EXPECT_EQ(common::percentDecoded("/home/player/%E5%9B%BE%20one.png"), "/home/player/\xE5\x9B\xBE one.png");
    EXPECT_EQ(common::percentDecoded("100%"), "100%");
    // The broken escape keeps its characters and decoding goes on after it, so the later %41 still
    // becomes A.
    EXPECT_EQ(common::percentDecoded("%4G%41"), "%4GA");
    EXPECT_EQ(common::percentDecoded(""), "");
}

}  // namespace
