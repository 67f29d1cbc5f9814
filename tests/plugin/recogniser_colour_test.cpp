// Colour descriptions: text colours with deviations, background colours, and what is refused.
#include <gtest/gtest.h>

#include "console/plugin/colour_description.h"

namespace plugin {
namespace {

// Two tables drive the parser of colour descriptions: one gives a description, a pixel and whether
// that pixel is text, the other gives descriptions that must be refused. A description names
// colours as red, green, blue, while a pixel is 0x00BBGGRR, so fef89a is the pixel 0x9AF8FE. After
// b@ the colours are backgrounds, and text is whatever lies outside them.
struct PixelCase {
    const char* description;
    std::uint32_t pixel;  // 0x00BBGGRR
    bool text;
};

class ColourDescriptionReads : public ::testing::TestWithParam<PixelCase> {};

TEST_P(ColourDescriptionReads, WhetherThePixelIsText) {
    const auto description = ColourDescription::parse(GetParam().description);
    // Stops here on a failed parse, since the next line dereferences the result.
    ASSERT_TRUE(description);
    EXPECT_EQ(description->isText(GetParam().pixel), GetParam().text)
        << GetParam().description << " pixel " << std::hex << GetParam().pixel;
}

// 102030-010203 allows red 0x10 by 1, green 0x20 by 2 and blue 0x30 by 3. Pixel 0x332211 is at all
// three upper limits and 0x2D1E0F at all three lower ones, so the limits count as inside; 0x332311
// has green one too high. Without a deviation the colour must be exact.
INSTANTIATE_TEST_SUITE_P(
    Pixels, ColourDescriptionReads,
    ::testing::Values(
        // The console's question field: everything but the exact pale yellow is text.
        PixelCase{"b@fef89a-000000", 0x9AF8FE, false}, PixelCase{"b@fef89a-000000", 0x9AF8FF, true},
        PixelCase{"b@fef89a-000000", 0x9BF8FE, true}, PixelCase{"b@fef89a-000000", 0x000000, true},
        PixelCase{"b@FEF89A-000000", 0x9AF8FE, false},
        // Deviations per channel, in the colour's order red, green, blue.
        PixelCase{"102030-010203", 0x332211, true}, PixelCase{"102030-010203", 0x332311, false},
        PixelCase{"102030-010203", 0x342211, false}, PixelCase{"102030-010203", 0x2D1E0F, true},
        PixelCase{"102030", 0x302010, true}, PixelCase{"102030", 0x302011, false},
        // Several text colours: any of them; several backgrounds: outside all of them.
        PixelCase{"000000-000000|ff0000-000000", 0x0000FF, true},
        PixelCase{"000000-000000|ff0000-000000", 0x00FF00, false},
        PixelCase{"b@ffffff-000000|b@fef89a-010101", 0x9BF9FF, false},
        PixelCase{"b@ffffff-000000|b@fef89a-010101", 0x9CF9FF, true},
        PixelCase{"b@000000-ffffff", 0xFFFFFF, false}));

class ColourDescriptionRefuses : public ::testing::TestWithParam<const char*> {};

TEST_P(ColourDescriptionRefuses, WithAReason) {
    std::string error;
    EXPECT_FALSE(ColourDescription::parse(GetParam(), &error));
    // The text starts out empty, so anything in it was put there by this parse.
    EXPECT_FALSE(error.empty());
}

// Text colours and backgrounds cannot be mixed in either order, and the prefix must be a small b
// although hexadecimal digits may be capitals. The last value is one literal of 33 valid entries,
// refused for their number alone.
INSTANTIATE_TEST_SUITE_P(Bad, ColourDescriptionRefuses,
                         ::testing::Values("", "fef89", "fef89a-", "fef89a-00000", "fef89a-0000000", "fef89g-000000",
                                           "b@", "b@fef89a-00", "|", "000000||ffffff", "000000|", "000000|b@ffffff",
                                           "b@ffffff|000000", " fef89a", "B@fef89a-000000", "fef89a+000000",
                                           "000000|000000|000000|000000|000000|000000|000000|000000|000000|000000|"
                                           "000000|000000|000000|000000|000000|000000|000000|000000|000000|000000|"
                                           "000000|000000|000000|000000|000000|000000|000000|000000|000000|000000|"
                                           "000000|000000|000000"));

}  // namespace
}  // namespace plugin
