// The speed field's integer reading.
#include <gtest/gtest.h>

#include "common/error.h"
#include "drawtool/tracing/str_to_int.h"

namespace {

// A sign goes before the prefix, so "-$10" is minus sixteen, and leading zeros keep "007" decimal.
TEST(StrToInt, ReadsSignedDecimalAndHexadecimal) {
    struct Case {
        const char* text;
        std::int32_t value;
    };
    // Hexadecimal may fill all 32 bits and is taken as a two's complement pattern: "$FFFFFFFF"
    // gives -1, while decimal "2147483648" is one past the top and refused below.
    const Case cases[] = {
        {"3", 3},          {"0", 0},           {"+7", 7},          {"-2", -2},
        {"007", 7},        {"$10", 16},        {"0x1F", 31},       {"0XaB", 171},
        {"-$10", -16},     {"2147483647", 2147483647},             {"-2147483648", INT32_MIN},
        {"$7FFFFFFF", 2147483647},             {"$FFFFFFFF", -1},  {"0x80000000", INT32_MIN},
    };
    for (const Case& c : cases) EXPECT_EQ(drawtool::StrToInt(c.text), c.value) << c.text;
}

TEST(StrToInt, RefusesEverythingElseWithTheFrameworksMessage) {
    // Blanks are not trimmed, a prefix or sign alone is no number, and "$1FFFFFFFF" needs 33 bits.
    const char* bad[] = {"",   " 3",  "3 ",  "1.5",        "2147483648", "-2147483649",
                         "$",  "0x",  "-",   "+",          "abc",        "$1FFFFFFFF",
                         "3a", "--3", "+-3", "\xef\xbc\x93" /* fullwidth 3 */, "1e3", "x10"};
    for (const char* text : bad) {
        try {
            drawtool::StrToInt(text);
            // ADD_FAILURE does not end the test, so the remaining texts are still tried.
            ADD_FAILURE() << "accepted '" << text << "'";
        } catch (const common::Error& error) {
            EXPECT_EQ(std::string(error.what()),
                      "'" + std::string(text) + "' is not a valid integer value");
        }
    }
}

}  // namespace
