/*
 * Checks that luminance is 0.299 R + 0.587 G + 0.114 B, rounded to the nearest integer with halves
 * going to even. Fixed values and all the greys are compared directly, then a sweep over sampled
 * colours recomputes the result in whole thousandths.
 */
#include "common/luminance.h"

#include <gtest/gtest.h>

#include <cmath>

using common::Colour;
using common::luminance;

namespace {

// Nothing is masked here, so each part must lie in 0 to 255 or it would spill into its neighbour.
Colour rgb(int r, int g, int b) { return static_cast<Colour>(r | (g << 8) | (b << 16)); }

struct Case {
    Colour colour;
    int expected;
};

TEST(Luminance, Table) {
    const Case cases[] = {
        {rgb(0, 0, 0), 0},         {rgb(255, 255, 255), 255}, {rgb(255, 0, 0), 76},
        {rgb(0, 255, 0), 150},     {rgb(0, 0, 255), 29},      {rgb(0, 0, 250), 28},  // 28.5 -> 28
        {rgb(160, 160, 160), 160}, {rgb(161, 161, 161), 161}, {0x0000FF, 76},       // the mark colour
        {rgb(1, 0, 0), 0},         {rgb(2, 0, 0), 1},          // 0.299 -> 0, 0.598 -> 1
    };
    for (const Case& c : cases) EXPECT_EQ(luminance(c.colour), c.expected) << std::hex << c.colour;
}

TEST(Luminance, GreyLevelsAreTheirOwnLuminance) {
    // The weights add up to 1000 thousandths, so a grey v comes to exactly v with nothing to
    // round.
    for (int v = 0; v < 256; ++v) EXPECT_EQ(luminance(rgb(v, v, v)), v);
}

TEST(Luminance, TopByteIgnored) { EXPECT_EQ(luminance(0xFF000000u | rgb(0, 0, 250)), 28); }

// Against an independent exact computation over a sample of the colour cube.
TEST(Luminance, HalvesToEvenEverywhere) {
    for (int r = 0; r < 256; r += 3)
        for (int g = 0; g < 256; g += 5)
            for (int b = 0; b < 256; ++b) {
                const long scaled = 299L * r + 587L * g + 114L * b;  // L * 1000
                long q = scaled / 1000, rem = scaled % 1000;
                // Blue 250 gives 28500: q is 28, the remainder is 500 and 28 is even, so it stays.
                if (rem > 500 || (rem == 500 && q % 2 == 1)) ++q;
                ASSERT_EQ(luminance(rgb(r, g, b)), q);
                // And it is the nearest integer.
                ASSERT_LE(std::fabs(scaled / 1000.0 - static_cast<double>(q)), 0.5);
            }
}

}  // namespace
