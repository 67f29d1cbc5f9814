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
    std::string why;
    std::vector<int> starts;
    auto learnt = learnGlyphs(area, colours, cp936Text, &why, &starts);
    if (!learnt) return fail(why);

    // Full-width characters follow each other at one pitch (the font's size): a group of marks
    // reaching the next one two pitches on, or itself a pitch and a half wide, holds two
    // characters, so the line shows more characters than the text has. The pitch is the median
    // step between full-width neighbours; where ink starts within its pitch varies by a few
    // pixels (a colon's starts late), well within half a pitch.
    const std::size_t n = learnt->size();
    std::vector<int> steps;
    for (std::size_t j = 0; j + 1 < n; ++j)
        if ((*learnt)[j].text.size() == 2 && (*learnt)[j + 1].text.size() == 2) steps.push_back(starts[j + 1] - starts[j]);
    if (!steps.empty()) {
        std::vector<int> sorted = steps;
        std::sort(sorted.begin(), sorted.end());
        const double pitch = sorted[sorted.size() / 2];
        for (std::size_t j = 0; j < n; ++j) {
            const Glyph& g = (*learnt)[j];
            if (g.text.size() != 2) continue;
            const bool nextFullWidth = j + 1 < n && (*learnt)[j + 1].text.size() == 2;
            const int reach = nextFullWidth ? starts[j + 1] - starts[j] : g.width;
            if (reach >= 1.5 * pitch)
                return fail("the line shows more characters than the " + std::to_string(n) + " of the text (\"" +
                            g.text + "\" would take " + std::to_string(reach) + " pixels where a character takes about " +
                            std::to_string(static_cast<int>(pitch)) + ")");
        }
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
