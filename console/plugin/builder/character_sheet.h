#pragma once
// A character sheet: pages a browser shows, every character alone in a square of the question
// field's colour, in one font family and pixel size, so that the browser's own drawing of each
// character can be cut from pictures of the pages (a screenshot of the page, e.g. by the player's
// browser without a window) and made into the dictionary that reads that browser's text exactly.
//
// Thread rule: any thread; the functions touch only what they are given.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/picture.h"
#include "console/plugin/colour_description.h"
#include "console/plugin/glyph_dictionary.h"

namespace plugin::builder {

struct SheetPage {
    std::string html;           // a whole page (UTF-8)
    int width = 0, height = 0;  // the CSS px (= pixels at scale 1) its picture must show from the top left
    std::vector<std::string> characters;  // code page 936, row after row
    int columns = 0;
    int cell = 0;  // the side of each character's square, pixels
};

// The colours of a sheet: those of the game's question line, so that the browser draws each
// character's edges as it draws them there (common::Picture's 0x00BBGGRR).
struct SheetColours {
    common::Colour background = 0x9af8fe;  // #fef89a, the question field of the Flash editions
    common::Colour text = 0x000000;
};

// The pages for the characters (code page 936) in the CSS font family at the pixel size: each
// page at most kSheetSide pixels square. The squares and the page are the background colour, the
// characters the text colour, as a game's question line shows them.
inline constexpr int kSheetSide = 2048;
std::vector<SheetPage> characterSheet(const std::string& family, int pixelSize, const std::vector<std::string>& characters,
                                      const SheetColours& sheetColours = {});

// The dictionary of the sheet's characters from pictures of its pages (picture i of page i, at
// least as large as the page), their text pixels by the colours. nullopt with *error as
// dictionaryFromCharacterPictures says, or when a picture is missing or too small.
std::optional<GlyphDictionary> dictionaryFromSheet(const std::vector<SheetPage>& pages,
                                                   const std::vector<common::Picture>& pictures,
                                                   const ColourDescription& colours, std::string* error = nullptr);

// How a sheet page becomes a picture: the browser's drawing of page.html, at least page.width x
// page.height pixels from its top left (e.g. the player's browser without a window, taking a
// screenshot). nullopt with *error when it cannot.
using SheetPagePicture = std::function<std::optional<common::Picture>(const SheetPage& page, std::string* error)>;

// The dictionary that reads the browser's text in the family at the pixel size exactly: the
// sheet of the characters (code page 936) drawn by the browser, cut by the colours (those the
// console reads the question area with). Takes the browser's time for each page (a few seconds);
// call it off the window thread.
std::optional<GlyphDictionary> buildBrowserDictionary(const std::string& family, int pixelSize,
                                                      const std::vector<std::string>& characters,
                                                      const ColourDescription& colours,
                                                      const SheetPagePicture& pagePicture, std::string* error = nullptr,
                                                      const SheetColours& sheetColours = {});

}  // namespace plugin::builder
