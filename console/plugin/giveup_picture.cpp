/*
 * Paints the button picture pixel by pixel: a one-pixel frame around a plain face, then two
 * characters from 12 x 12 text patterns on top. The characters come last because the fill covers
 * the whole picture.
 */
#include "console/plugin/giveup_picture.h"

namespace plugin {
namespace {

// The lowest byte is red: 0x1A1AC8 is red 200, green 26, blue 26.
constexpr common::Colour kFrame = 0x1A1AC8;  // red, 0x00BBGGRR
constexpr common::Colour kFace = 0xE6F0FA;   // pale warm face
constexpr common::Colour kInk = 0x0000B4;    // dark red

// The two characters, 12 x 12 each, drawn by hand.
constexpr const char* kFang[12] = {
    "..#.....#...",
    "..#.....#...",
    "#####..#....",
    "..#....#####",
    "..#...#...#.",
    "..####.#..#.",
    "..#..#.#.#..",
    "..#..#..##..",
    "..#..#..#...",
    ".#...#.#.#..",
    ".#...##...#.",
    "#...#.#....#",
};
constexpr const char* kQi[12] = {
    ".....#......",
    "############",
    "....#...#...",
    "...#.....#..",
    ".##########.",
    "....#...#...",
    "....#...#...",
    "############",
    "....#...#...",
    "...#....#...",
    "..#.....#...",
    ".#......#...",
};

// Only '#' cells are painted; the others keep the face colour.
void drawCharacter(common::Picture& picture, const char* const (&rows)[12], int left, int top) {
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x)
            if (rows[y][x] == '#') picture.setPixel(left + x, top + y, kInk);
}

}  // namespace

common::Picture drawGiveUpButton() {
    common::Picture button(kGiveUpWidth, kGiveUpHeight);
    for (int y = 0; y < kGiveUpHeight; ++y)
        for (int x = 0; x < kGiveUpWidth; ++x) {
            const bool edge = x == 0 || y == 0 || x == kGiveUpWidth - 1 || y == kGiveUpHeight - 1;
            button.setPixel(x, y, edge ? kFrame : kFace);
        }
    // The characters fill columns 3-14 and 15-26 and rows 2-13, which leaves a face margin of two
    // columns at the sides and one row above and below.
    drawCharacter(button, kFang, 3, 2);
    drawCharacter(button, kQi, 15, 2);
    return button;
}

}  // namespace plugin
