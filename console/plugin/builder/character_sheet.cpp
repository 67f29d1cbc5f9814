/*
 * Lays characters out on HTML pages as a grid of squares, then cuts pictures of those pages back
 * into one picture per character, from which a glyph dictionary is made. buildBrowserDictionary
 * runs the whole path: characterSheet writes the pages, the caller's pagePicture turns them into
 * pictures, and dictionaryFromSheet cuts these up. The two ends share only what SheetPage carries,
 * so the formula that places a square and the one that cuts it out must stay the same.
 */
#include "console/plugin/builder/character_sheet.h"

#include <algorithm>

#include "common/text936.h"
#include "console/plugin/builder/glyph_learning.h"

namespace plugin::builder {
namespace {

// A family name as a CSS string.
std::string cssString(const std::string& text) {
    // Quotes and backslashes are escaped so that they stay inside the CSS string. A '<' is dropped
    // because it could begin a tag that closes the style element, and a line break because it
    // would end the string.
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        if (c == '<' || c == '\n' || c == '\r') continue;
        out += c;
    }
    return out + "\"";
}

// The sheet may hold these three characters themselves, and the browser must draw them instead of
// reading markup. Going byte by byte works for UTF-8, where the bytes of a longer character are
// all 0x80 or above.
std::string htmlText(const std::string& utf8) {
    std::string out;
    for (const char c : utf8) {
        if (c == '<') out += "&lt;";
        else if (c == '&') out += "&amp;";
        else if (c == '>') out += "&gt;";
        else out += c;
    }
    return out;
}

// #rrggbb of a picture colour.
std::string cssColour(common::Colour colour) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out = "#";
    // Red is the lowest byte, so the shifts run upwards: 0x9af8fe gives fe, f8, 9a and so #fef89a.
    for (const int shift : {0, 8, 16}) {
        const unsigned channel = (colour >> shift) & 0xFF;
        out += kDigits[channel >> 4];
        out += kDigits[channel & 0xF];
    }
    return out;
}

}  // namespace

std::vector<SheetPage> characterSheet(const std::string& family, int pixelSize, const std::vector<std::string>& characters,
                                      const SheetColours& sheetColours) {
    // A square twice the size: room for any CJK character with the 3 pixels before it that a
    // question line leaves.
    const int cell = 2 * std::clamp(pixelSize, 4, 32);
    // Pixel size 16 gives squares of 32 pixels, hence 64 columns, 64 rows and 4096 characters a
    // page. The clamp keeps a square between 8 and 64 pixels, so neither count can be 0.
    const int columns = kSheetSide / cell, rows = kSheetSide / cell;
    const std::size_t perPage = static_cast<std::size_t>(columns) * rows;
    std::vector<SheetPage> pages;
    for (std::size_t first = 0; first < characters.size(); first += perPage) {
        SheetPage page;
        page.cell = cell;
        page.columns = columns;
        page.characters.assign(characters.begin() + static_cast<std::ptrdiff_t>(first),
                               characters.begin() + static_cast<std::ptrdiff_t>(std::min(characters.size(), first + perPage)));
        // Rounds up to include a partly filled last row: with 64 columns, 65 characters need (65 +
        // 63) / 64 = 2 rows.
        const int usedRows = static_cast<int>((page.characters.size() + columns - 1) / columns);
        page.width = columns * cell;
        page.height = usedRows * cell;
        const std::string c = std::to_string(cell);
        page.html = "<!doctype html><html><head><meta charset=\"utf-8\"><style>\n"
                    "html, body { margin: 0; padding: 0; overflow: hidden; background: " + cssColour(sheetColours.background) +
                    "; }\n"
                    ".c { position: absolute; width: " + c + "px; height: " + c +
                    "px; box-sizing: border-box; padding-left: 3px; color: " + cssColour(sheetColours.text) + "; white-space: nowrap; overflow: hidden;"
                    " font: " + std::to_string(pixelSize) + "px " + cssString(family) + "; line-height: " + c + "px; }\n"
                    "</style></head><body>\n";
        for (std::size_t i = 0; i < page.characters.size(); ++i) {
            // With 64 columns of 32 pixels, i = 65 lands at x = 32, y = 32.
            const int x = static_cast<int>(i % columns) * cell, y = static_cast<int>(i / columns) * cell;
            page.html += "<div class=\"c\" style=\"left:" + std::to_string(x) + "px;top:" + std::to_string(y) + "px\">" +
                         htmlText(common::cp936ToUtf8(page.characters[i])) + "</div>\n";
        }
        page.html += "</body></html>\n";
        pages.push_back(std::move(page));
    }
    return pages;
}

std::optional<GlyphDictionary> dictionaryFromSheet(const std::vector<SheetPage>& pages,
                                                   const std::vector<common::Picture>& pictures,
                                                   const ColourDescription& colours, std::string* error) {
    // Pictures and pages are paired by index alone, so a differing count leaves no way to tell
    // which character a square shows.
    if (pictures.size() != pages.size()) {
        if (error) *error = std::to_string(pictures.size()) + " pictures for " + std::to_string(pages.size()) + " sheet pages";
        return std::nullopt;
    }
    std::vector<common::Picture> cells;
    std::vector<std::string> characters;
    for (std::size_t p = 0; p < pages.size(); ++p) {
        const SheetPage& page = pages[p];
        const common::Picture& picture = pictures[p];
        // A larger picture will do, since cutting starts at the top left and ignores the rest; in
        // a smaller one the squares would reach past its edge.
        if (picture.width() < page.width || picture.height() < page.height) {
            if (error) *error = "the picture of sheet page " + std::to_string(p + 1) + " is smaller than the page";
            return std::nullopt;
        }
        for (std::size_t i = 0; i < page.characters.size(); ++i) {
            const int x0 = static_cast<int>(i % page.columns) * page.cell, y0 = static_cast<int>(i / page.columns) * page.cell;
            common::Picture cell(page.cell, page.cell);
            for (int y = 0; y < page.cell; ++y)
                for (int x = 0; x < page.cell; ++x) cell.setPixel(x, y, picture.pixel(x0 + x, y0 + y));
            // Both lists grow together, across pages too, so that entry k of one belongs to entry
            // k of the other.
            cells.push_back(std::move(cell));
            characters.push_back(page.characters[i]);
        }
    }
    return dictionaryFromCharacterPictures(cells, characters, colours, error);
}

std::optional<GlyphDictionary> buildBrowserDictionary(const std::string& family, int pixelSize,
                                                      const std::vector<std::string>& characters,
                                                      const ColourDescription& colours,
                                                      const SheetPagePicture& pagePicture, std::string* error,
                                                      const SheetColours& sheetColours) {
    const std::vector<SheetPage> pages = characterSheet(family, pixelSize, characters, sheetColours);
    std::vector<common::Picture> pictures;
    for (const SheetPage& page : pages) {
        // One page without a picture gives up the whole dictionary; the message in *error is left
        // to pagePicture.
        auto picture = pagePicture(page, error);
        if (!picture) return std::nullopt;
        pictures.push_back(std::move(*picture));
    }
    return dictionaryFromSheet(pages, pictures, colours, error);
}

}  // namespace plugin::builder
