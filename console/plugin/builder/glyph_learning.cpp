#include "console/plugin/builder/glyph_learning.h"

#include <algorithm>
#include <set>
#include <stdexcept>

#include "console/plugin/builder/dictionary_builder.h"
#include "console/plugin/glyph_encoding.h"


namespace plugin::builder {
namespace {

// Rows top..bottom of a picture's text pixels; bottom < top when it has none.
void textRows(const common::Picture& picture, const ColourDescription& colours, int& top, int& bottom) {
    top = picture.height();
    bottom = -1;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (colours.isText(picture.pixel(x, y))) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                break;
            }
}

// Whether the known glyph, its row 0 at line row `shift`, draws exactly what the learnt glyph
// (its row 0 at line row 0) shows: the same ink columns, every known row alike, and no ink of
// the learnt glyph outside the known glyph's rows.
bool liesAt(const Glyph& known, const Glyph& learnt, int shift) {
    if (known.width != learnt.width) return false;
    for (int y = 0; y < learnt.height; ++y) {
        const int row = y - shift;
        const bool inside = row >= 0 && row < known.height;
        for (int x = 0; x < learnt.width; ++x)
            if (learnt.inkAt(x, y) != (inside && known.inkAt(x, row))) return false;
    }
    for (int row = 0; row < known.height; ++row) {
        const int y = row + shift;
        if (y >= 0 && y < learnt.height) continue;
        for (int x = 0; x < known.width; ++x)
            if (known.inkAt(x, row)) return false;
    }
    return true;
}

// The learnt glyph in a cell of this height whose row 0 is line row `shift`; nullopt when some of
// its ink lies outside.
std::optional<Glyph> inCell(const Glyph& learnt, int shift, int height) {
    Glyph glyph;
    glyph.text = learnt.text;
    glyph.width = learnt.width;
    glyph.height = height;
    glyph.ink.assign(static_cast<std::size_t>(glyph.width) * height, 0);
    for (int y = 0; y < learnt.height; ++y)
        for (int x = 0; x < learnt.width; ++x) {
            if (!learnt.inkAt(x, y)) continue;
            const int row = y - shift;
            if (row < 0 || row >= height) return std::nullopt;
            glyph.ink[static_cast<std::size_t>(row) * glyph.width + x] = 1;
        }
    return glyph;
}


// Full-width text as a browser sets it: character k of `count` has its ink in the columns
// origin + k * pitch .. origin + (k + 1) * pitch - 1. The grid of whole-pixel pitch that holds all
// the ink with none of its boxes empty and the least cost below; cost -1 when none.
struct Grid {
    int origin = 0, pitch = 0;
    double cost = -1;
};

Grid bestGrid(const std::vector<int>& columnInk, int count, int lineHeight) {
    const int width = static_cast<int>(columnInk.size());
    int first = -1, last = -1;
    for (int x = 0; x < width; ++x)
        if (columnInk[x]) {
            if (first < 0) first = x;
            last = x;
        }
    Grid best;
    if (first < 0 || count < 1) return best;
    auto inkAt = [&](int x) { return x >= 0 && x < width ? columnInk[x] : 0; };
    for (int pitch = 4; pitch <= kMaxGlyphSide; ++pitch) {
        if (static_cast<long>(count) * pitch < last - first + 1) continue;
        for (int origin = std::max(last - count * pitch + 1, first - pitch + 1); origin <= first; ++origin) {
            // Ink at the boundaries, and how far each box's ink lies from its middle (a CJK
            // face centres its characters in their squares; a wrong pitch shifts them).
            double cost = 0;
            bool filled = true;
            for (int k = 0; k < count && filled; ++k) {
                long ink = 0, moment = 0;
                for (int x = origin + k * pitch; x < origin + (k + 1) * pitch; ++x) {
                    ink += inkAt(x);
                    moment += static_cast<long>(inkAt(x)) * x;
                }
                filled = ink > 0;
                if (!filled) break;
                cost += std::abs(static_cast<double>(moment) / ink - (origin + k * pitch + (pitch - 1) / 2.0));
                if (k > 0) cost += inkAt(origin + k * pitch - 1) + inkAt(origin + k * pitch);
            }
            // A CJK face's square is about as wide as its characters' ink is tall.
            cost += std::abs(pitch - lineHeight) * count / 2.0;
            if (filled && (best.cost < 0 || cost < best.cost)) best = {origin, pitch, cost};
        }
    }
    return best;
}

// Whether `other` characters explain the line clearly better than the text's count does.
bool explainsBetter(const Grid& other, const Grid& typed) {
    if (other.cost < 0) return false;
    if (typed.cost < 0) return true;
    return other.cost * 2 < typed.cost && typed.cost - other.cost > 4;
}

}  // namespace

std::optional<GlyphDictionary> dictionaryFromCharacterPictures(const std::vector<common::Picture>& pictures,
                                                               const std::vector<std::string>& characters,
                                                               const ColourDescription& colours, std::string* error) {
    auto fail = [error](const std::string& why) -> std::optional<GlyphDictionary> {
        if (error) *error = why;
        return std::nullopt;
    };
    if (pictures.size() != characters.size())
        return fail(std::to_string(pictures.size()) + " pictures for " + std::to_string(characters.size()) + " characters");
    if (pictures.empty()) return fail("there are no characters to learn");
    const int width = pictures[0].width(), height = pictures[0].height();
    // The band of rows all glyphs share.
    int bandTop = height, bandBottom = -1;
    for (const common::Picture& picture : pictures) {
        if (picture.width() != width || picture.height() != height)
            return fail("the character pictures differ in size");
        int top = 0, bottom = 0;
        textRows(picture, colours, top, bottom);
        if (bottom < 0) continue;
        bandTop = std::min(bandTop, top);
        bandBottom = std::max(bandBottom, bottom);
    }
    if (bandBottom < 0) return fail("no picture shows text in these colours");
    const int bandHeight = bandBottom - bandTop + 1;
    if (bandHeight > kMaxGlyphSide)
        return fail("the characters' rows span " + std::to_string(bandHeight) + " pixels; a glyph may be 1 to " +
                    std::to_string(kMaxGlyphSide));

    GlyphDictionary dictionary;
    std::set<std::pair<int, std::vector<std::uint8_t>>> drawn;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        if (!isOneCp936Character(characters[i])) return fail("entry " + std::to_string(i) + " is not one character");
        const common::Picture& picture = pictures[i];
        int first = width, last = -1;
        for (int y = bandTop; y <= bandBottom; ++y)
            for (int x = 0; x < width; ++x)
                if (colours.isText(picture.pixel(x, y))) {
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
        if (last < 0) continue;
        Glyph glyph;
        glyph.text = characters[i];
        glyph.width = last - first + 1;
        glyph.height = bandHeight;
        if (glyph.width > kMaxGlyphSide)
            return fail("the character of entry " + std::to_string(i) + " is wider than " + std::to_string(kMaxGlyphSide) +
                        " pixels");
        glyph.ink.resize(static_cast<std::size_t>(glyph.width) * bandHeight);
        for (int y = 0; y < bandHeight; ++y)
            for (int x = 0; x < glyph.width; ++x)
                glyph.ink[static_cast<std::size_t>(y) * glyph.width + x] =
                    colours.isText(picture.pixel(first + x, bandTop + y)) ? 1 : 0;
        if (!drawn.emplace(glyph.width, glyph.ink).second) continue;
        dictionary.add(std::move(glyph));
    }
    return dictionary;
}

std::optional<LearnReport> learnWord(GlyphDictionary& dictionary, const common::Picture& area,
                                     const ColourDescription& colours, std::string_view cp936Text, std::string* error) {
    auto fail = [error](const std::string& why) -> std::optional<LearnReport> {
        if (error) *error = why;
        return std::nullopt;
    };
    auto drawn = drawnCharacters(cp936Text);
    if (!drawn) return fail("the text is cut off in the middle of a character");
    std::vector<std::string> characters = std::move(*drawn);
    const int n = static_cast<int>(characters.size());
    const bool fullWidth = n > 0 && std::all_of(characters.begin(), characters.end(), [](const std::string& c) { return c.size() == 2; });

    std::optional<std::vector<Glyph>> learnt;
    if (fullWidth) {
        // A browser sets full-width characters at one pitch, so touching characters are cut on
        // the grid of the pitch; a line that another count of characters fits clearly better
        // shows another number of characters than the text has.
        int top = 0, bottom = 0;
        textRows(area, colours, top, bottom);
        if (bottom < 0) return fail("the line shows no text in these colours");
        const int width = area.width(), bandHeight = bottom - top + 1;
        if (bandHeight > kMaxGlyphSide)
            return fail("the text line is taller than " + std::to_string(kMaxGlyphSide) + " pixels");
        std::vector<int> columnInk(width, 0);
        for (int y = top; y <= bottom; ++y)
            for (int x = 0; x < width; ++x) columnInk[x] += colours.isText(area.pixel(x, y)) ? 1 : 0;
        const Grid typed = bestGrid(columnInk, n, bandHeight);
        if (explainsBetter(bestGrid(columnInk, n + 1, bandHeight), typed))
            return fail("the line shows more characters than the " + std::to_string(n) + " of the text");
        if (n > 1 && explainsBetter(bestGrid(columnInk, n - 1, bandHeight), typed))
            return fail("the line shows fewer than the " + std::to_string(n) + " characters of the text");
        if (typed.cost < 0)
            return fail("the line cannot be shared among the " + std::to_string(n) + " characters of the text");
        learnt.emplace();
        for (int k = 0; k < n; ++k) {
            const int x0 = std::max(0, typed.origin + k * typed.pitch), x1 = std::min(width, typed.origin + (k + 1) * typed.pitch);
            int first = x1, last = -1;
            for (int x = x0; x < x1; ++x)
                if (columnInk[x]) {
                    first = std::min(first, x);
                    last = x;
                }
            Glyph glyph;
            glyph.text = characters[k];
            glyph.width = last - first + 1;
            glyph.height = bandHeight;
            glyph.ink.resize(static_cast<std::size_t>(glyph.width) * bandHeight);
            for (int y = 0; y < bandHeight; ++y)
                for (int x = 0; x < glyph.width; ++x)
                    glyph.ink[static_cast<std::size_t>(y) * glyph.width + x] = colours.isText(area.pixel(first + x, top + y)) ? 1 : 0;
            learnt->push_back(std::move(glyph));
        }
    } else {
        // Mixed widths: cut between blank columns, by the most even widths.
        std::string why;
        learnt = learnGlyphs(area, colours, cp936Text, &why);
        if (!learnt) return fail(why);
    }

    // The cell the dictionary's glyphs use, where a known character lies in the line.
    int shift = 0, height = 0;
    bool placed = dictionary.empty();
    for (std::size_t j = 0; j < learnt->size() && !placed; ++j)
        for (const Glyph& known : dictionary.glyphs()) {
            if (known.text != (*learnt)[j].text) continue;
            for (int s = -(known.height - 1); s < (*learnt)[j].height && !placed; ++s)
                if (liesAt(known, (*learnt)[j], s)) {
                    shift = s;
                    height = known.height;
                    placed = true;
                }
            if (placed) break;
        }
    if (!placed)
        return fail("none of the line's characters lies in it as the dictionary draws it, so the glyphs' rows are "
                    "unknown: learn a line with a character the dictionary reads (the question's prefix)");

    GlyphDictionary updated = dictionary;
    LearnReport report;
    for (Glyph& g : *learnt) {
        std::optional<Glyph> glyph = height ? inCell(g, shift, height) : std::optional<Glyph>(std::move(g));
        if (!glyph) return fail("the character \"" + g.text + "\" reaches beyond the rows of the dictionary's glyphs");
        if (updated.contains(*glyph)) {
            ++report.unchanged;
            continue;
        }
        try {
            if (updated.put(std::move(*glyph)))
                ++report.replaced;
            else
                ++report.added;
        } catch (const std::invalid_argument& e) {
            return fail(e.what());
        }
    }
    dictionary = std::move(updated);
    return report;
}

}  // namespace plugin::builder
