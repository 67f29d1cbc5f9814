// The palette as the settings keep it, colours as a page writes them, and the nearest colour in
// CIELAB.
#include <gtest/gtest.h>

#include "drawtool/colour/cielab.h"
#include "drawtool/colour/palette.h"
#include "tests/drawtool/colour/colour_fixture.h"

namespace colourtest {
namespace {
using drawtool::Swatch;

TEST(PaletteText, SwatchesComeBackAsTheyWereWritten) {
    const std::vector<Swatch> swatches{{{12, 340}, kRed}, {{-4, 7}, 0x123456}, {{30, 340}, kWhite}};
    const std::string text = drawtool::paletteText(swatches);
    // Colours are held as 0x00BBGGRR but written red first, so 0x123456 (red 56, green 34, blue
    // 12) becomes 563412. The negative x checks that positions left of the origin survive the
    // round trip.
    EXPECT_EQ(text, "12,340,FF0000;-4,7,563412;30,340,FFFFFF");
    EXPECT_EQ(drawtool::parsePaletteText(text), swatches);
    // Spaces round a field and lower-case hex digits are accepted on reading, though writing
    // produces neither.
    EXPECT_EQ(drawtool::parsePaletteText(" 1 , 2 , 00ff00 "), (std::vector<Swatch>{{{1, 2}, kGreen}}));
}

TEST(PaletteText, AnythingButAWholeListIsRefused) {
    // One bad entry refuses the whole text, so a caller gets no partial palette. A semicolon only
    // separates entries: one at the end is refused too.
    for (const char* text : {"", "1,2", "1,2,FF00", "1,2,GG0000", "1,2,FF0000;", "a,2,FF0000", "1,2,FF0000,3"})
        EXPECT_FALSE(drawtool::parsePaletteText(text)) << text;
}

TEST(ColourSettings, UnreadableValuesKeepTheirDefaults) {
    struct Case {
        const char* text;
        std::size_t swatches;
        int brush;
        common::Colour canvas;
    };
    // A bad value costs only its own setting and raises no error. Widths 0 and 65 are numbers but
    // out of range, while "3px" fails for the text after its digits.
    const Case cases[] = {
        {"", 0, drawtool::kDefaultBrushWidth, kWhite},
        {"palette = 1,1,FF0000;2,2,000000\nbrush_width = 9\ncanvas_colour = #FFFF00", 2, 9, kYellow},
        {"palette = broken\nbrush_width = 0\ncanvas_colour = red", 0, drawtool::kDefaultBrushWidth, kWhite},
        {"brush_width = 65", 0, drawtool::kDefaultBrushWidth, kWhite},
        {"brush_width = 3px", 0, drawtool::kDefaultBrushWidth, kWhite},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto read = drawtool::readColourSettings(common::Settings::fromText(c.text));
        EXPECT_EQ(read.swatches.size(), c.swatches);
        EXPECT_EQ(read.brushWidth, c.brush);
        EXPECT_EQ(read.canvas, c.canvas);
    }
}

TEST(Cielab, KnownColoursHaveTheirLightnessAndHue) {
    const drawtool::Lab white = drawtool::ToLab(kWhite), black = drawtool::ToLab(kBlack), red = drawtool::ToLab(kRed);
    EXPECT_NEAR(white.l, 100.0, 0.05);
    EXPECT_NEAR(white.a, 0.0, 0.05);
    EXPECT_NEAR(black.l, 0.0, 0.05);
    // Reference values for pure sRGB red under the D65 white point; another white point would
    // shift them past the tolerance.
    EXPECT_NEAR(red.l, 53.24, 0.05);
    EXPECT_NEAR(red.a, 80.09, 0.05);
    EXPECT_NEAR(red.b, 67.20, 0.05);
}

TEST(Cielab, NearestColourIsTheOneThatLooksNearest) {
    const std::vector<common::Colour> palette{kRed, kGreen, kBlue, kBlack, kWhite, kGrey};
    struct Case {
        const char* name;
        common::Colour colour;
        int nearest;
    };
    // For the light green, squared RGB distance is 11264 to grey but 19393 to green, so a plain
    // RGB comparison would answer 5.
    const Case cases[] = {
        {"itself", kBlue, 2},
        {"dark red", 0x000080, 0},
        {"pale grey", 0xD0D0D0, 4},
        {"mid grey", 0x7A7A7A, 5},
        {"near black", 0x101010, 3},
        // Nearer to grey than to green in RGB, this light green looks green.
        {"light green", 0x60E060, 1},
    };
    // One object must serve both rounds, or nothing would be remembered.
    drawtool::NearestColour nearest(palette);
    for (int round = 0; round < 2; ++round)  // the second round is answered from what it remembers
        for (const Case& c : cases) EXPECT_EQ(nearest(c.colour), c.nearest) << c.name;
    EXPECT_EQ(drawtool::darkestColour(palette), 3);
    // Brown and grey share red 128, but brown has less green and blue.
    EXPECT_EQ(drawtool::darkestColour({kYellow, kBrown, kGrey}), 1);
    // With no colours the result is -1, which must be checked before it is used as an index.
    EXPECT_EQ(drawtool::darkestColour({}), -1);
}

}  // namespace
}  // namespace colourtest
