#pragma once
// Glyph dictionaries made from what a browser shows: from a character sheet (one picture per
// character, each the browser's own drawing of it) and from a question line with the word the
// player typed ("学字").
//
// Thread rule: any thread. The functions touch only what they are given; a dictionary being
// learnt into must not be read meanwhile (learn into a copy and swap it in, as the console does
// with the dictionary its readings use).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/picture.h"
#include "console/plugin/colour_description.h"
#include "console/plugin/glyph_dictionary.h"

namespace plugin::builder {

// A dictionary of the characters (code page 936) from pictures of them, picture i showing
// character i alone, all drawn alike (one font, size and place in the picture: a browser's
// elements of one style). The text pixels (by the colours) of each picture, cut to its ink
// columns; the rows of every glyph are the same band: from the topmost to the bottommost text
// row of all the pictures, so that the glyphs line up as the font's do. Pictures without text
// are skipped; a character drawn exactly like an earlier one is left out (the earlier is read).
// nullopt with *error when the counts differ, the pictures differ in size, or the band or a glyph
// is larger than a glyph may be.
std::optional<GlyphDictionary> dictionaryFromCharacterPictures(const std::vector<common::Picture>& pictures,
                                                               const std::vector<std::string>& characters,
                                                               const ColourDescription& colours,
                                                               std::string* error = nullptr);

struct LearnReport {
    int added = 0;      // characters the dictionary did not have in this line's cell
    int replaced = 0;   // characters it had, drawn otherwise: the area's drawing replaces them
    int unchanged = 0;  // characters it had exactly so
};

// Learns the characters the area (a picture of a question line) shows, given the text it shows
// (code page 936; spaces are skipped; the question's prefix too when the line shows one). A text
// of full-width characters is cut on a grid of one pitch, as a browser sets it, so characters
// that touch are cut apart; the grid whose pitch is about the line's height, with the least ink
// on its boundaries and its characters nearest the middle of their squares, is taken, and a line
// that clearly fits a character more or less is refused. A text with half-width characters is cut
// between columns without text, by the most even widths. When the dictionary already holds glyphs
// of some of these characters, the new glyphs take the rows of those glyphs' cell, found where a
// known glyph lies in the line exactly, so that they read together with the dictionary's; an
// empty dictionary takes the line's own text rows. A glyph of the same character and cell height
// is replaced, others are added.
// nullopt with *error, the dictionary untouched, when the line shows another number of
// characters than the text has (the message says which way), when none of its characters lies in
// the line as the dictionary draws it (then the line's place in the cell is unknown), or when a
// glyph would be larger than a glyph may be.
std::optional<LearnReport> learnWord(GlyphDictionary& dictionary, const common::Picture& area,
                                     const ColourDescription& colours, std::string_view cp936Text,
                                     std::string* error = nullptr);

}  // namespace plugin::builder
