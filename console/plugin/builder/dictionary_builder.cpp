/*
 * Makes glyphs in two ways: by drawing characters with a sized font face, or by cutting up a
 * picture of a line whose text is known. fontGlyph and buildDictionary both go through
 * glyphFromRendered, which places a rendered picture in the face's line cell and trims its blank
 * columns; buildDictionary also drops characters that look alike. learnGlyphs works without a
 * font: it finds the runs of inked columns and shares them among the characters by a least-cost
 * search. In both ways the glyphs of one call have the same height, so a character's vertical
 * position is part of its picture.
 */
#include "console/plugin/builder/dictionary_builder.h"

#include <algorithm>
#include <limits>
#include <set>
#include <stdexcept>

#include "console/plugin/builder/character_set.h"
#include "console/plugin/glyph_encoding.h"

namespace plugin::builder {
namespace {

// Trims the sides but not the rows, as the height above the baseline tells apart marks of the same
// shape. Ink that falls outside the cell's rows is lost, and a glyph with no ink left gives
// nullopt.
std::optional<Glyph> glyphFromRendered(const RenderedGlyph& rendered, int ascent, int cellHeight,
                                       const FontGlyphOptions& options, std::string text) {
    // Without anti-aliasing coverage is 0 or 255, so 1 separates them whatever threshold the
    // options hold.
    const int threshold = options.antiAliased ? std::clamp(options.threshold, 1, 255) : 1;
    // The ink's columns inside the cell.
    int firstColumn = rendered.width, lastColumn = -1;
    auto inkAt = [&](int x, int y) {
        // With ascent 14 and top 12 the picture's first row lies on cell row 2. Only the row is
        // checked here; callers must keep x within the rendered width.
        const int row = y - (ascent - rendered.top);  // cell row y -> picture row
        return row >= 0 && row < rendered.rows && rendered.coverage[static_cast<std::size_t>(row) * rendered.width + x] >= threshold;
    };
    for (int y = 0; y < cellHeight; ++y)
        for (int x = 0; x < rendered.width; ++x)
            if (inkAt(x, y)) {
                firstColumn = std::min(firstColumn, x);
                lastColumn = std::max(lastColumn, x);
            }
    if (lastColumn < 0) return std::nullopt;
    Glyph glyph;
    glyph.text = std::move(text);
    glyph.width = lastColumn - firstColumn + 1;
    glyph.height = cellHeight;
    if (glyph.width > kMaxGlyphSide) return std::nullopt;
    glyph.ink.assign(static_cast<std::size_t>(glyph.width) * glyph.height, 0);
    for (int y = 0; y < cellHeight; ++y)
        for (int x = 0; x < glyph.width; ++x)
            glyph.ink[static_cast<std::size_t>(y) * glyph.width + x] = inkAt(firstColumn + x, y) ? 1 : 0;
    return glyph;
}

// Reads four little-endian bytes, so 2D 4E 00 00 becomes 0x4E2D. The string must hold at least
// four bytes; buildDictionary tests the size first.
char32_t toCodePoint(const std::string& utf32le) {
    const auto* b = reinterpret_cast<const unsigned char*>(utf32le.data());
    return static_cast<char32_t>(b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<unsigned>(b[3]) << 24));
}

}  // namespace

std::optional<Glyph> fontGlyph(const FontFace& face, std::string_view cp936Character, const FontGlyphOptions& options) {
    const auto codePoint = codePointOf(cp936Character);
    if (!codePoint) return std::nullopt;
    const auto rendered = face.render(*codePoint, options.antiAliased, options.hinting);
    if (!rendered || face.cellHeight() > kMaxGlyphSide) return std::nullopt;
    return glyphFromRendered(*rendered, face.ascent(), face.cellHeight(), options, std::string(cp936Character));
}

GlyphDictionary buildDictionary(const FontFace& face, const std::vector<std::string>& characters,
                                const FontGlyphOptions& options, BuildReport* report) {
    if (face.cellHeight() < 1 || face.cellHeight() > kMaxGlyphSide)
        throw std::invalid_argument("the face's line cell is " + std::to_string(face.cellHeight()) +
                                    " pixels tall; a glyph may be 1 to " + std::to_string(kMaxGlyphSide));
    BuildReport counts;
    GlyphDictionary dictionary;
    // The height is the same for the whole face, so width and pixels are enough to identify a
    // picture. The width is needed because the pixels are one flat list: 2x6 and 3x4 could hold
    // the same bytes.
    std::set<std::pair<int, std::vector<std::uint8_t>>> drawn;  // (width, pixels) of the glyphs kept
    EncodingConverter toUtf32("UTF-32LE", "CP936");
    for (const std::string& character : characters) {
        auto utf32 = isOneCp936Character(character) ? toUtf32.convert(character) : std::nullopt;
        const auto rendered = utf32 && utf32->size() == 4 ? face.render(toCodePoint(*utf32), options.antiAliased, options.hinting)
                                                          : std::nullopt;
        if (!rendered) {
            ++counts.missing;
            continue;
        }
        auto glyph = glyphFromRendered(*rendered, face.ascent(), face.cellHeight(), options, character);
        if (!glyph) {
            ++counts.blank;
            continue;
        }
        // The set takes a copy of the pixels, which leaves the glyph whole for the move into the
        // dictionary below.
        if (!drawn.emplace(glyph->width, glyph->ink).second) {
            ++counts.duplicates;
            continue;
        }
        dictionary.add(std::move(*glyph));
        ++counts.added;
    }
    // Each character has been counted under exactly one of the four headings, so they add up to
    // the size of the set.
    if (report) *report = counts;
    return dictionary;
}

std::optional<std::vector<Glyph>> learnGlyphs(const common::Picture& line, const ColourDescription& colours,
                                              std::string_view cp936Text, std::string* error) {
    auto fail = [error](const std::string& why) -> std::optional<std::vector<Glyph>> {
        if (error) *error = why;
        return std::nullopt;
    };
    auto drawn = drawnCharacters(cp936Text);
    if (!drawn) return fail("the text is cut off in the middle of a character");
    std::vector<std::string> characters = std::move(*drawn);
    if (characters.empty()) return fail("the text has no characters to learn");
    if (characters.size() > 64) return fail("the text is longer than 64 characters; learn a shorter line");
    if (line.empty()) return fail("the screenshot is empty");

    // The line's text pixels, its ink rows and its runs of columns with ink.
    const int width = line.width(), height = line.height();
    // Holds 0 or 1 per pixel, the same form as Glyph::ink, so the glyphs are later copied straight
    // out of it.
    std::vector<std::uint8_t> text(static_cast<std::size_t>(width) * height);
    std::vector<bool> columnHasInk(width, false);
    int top = height, bottom = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (colours.isText(line.pixel(x, y))) {
                text[static_cast<std::size_t>(y) * width + x] = 1;
                columnHasInk[x] = true;
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (bottom < 0) return fail("the screenshot shows no text in these colours");
    const int cellHeight = bottom - top + 1;
    if (cellHeight > kMaxGlyphSide) return fail("the text line is taller than " + std::to_string(kMaxGlyphSide) + " pixels");
    struct Run { int begin, end; };  // columns begin..end-1
    std::vector<Run> runs;
    for (int x = 0; x < width;) {
        if (!columnHasInk[x]) {
            ++x;
            continue;
        }
        int end = x;
        while (end < width && columnHasInk[end]) ++end;
        runs.push_back({x, end});
        x = end;
    }
    // A run is never split, so each character needs at least one of its own.
    const std::size_t n = characters.size(), m = runs.size();
    if (m < n)
        return fail("the screenshot shows " + std::to_string(m) + " separate marks, fewer than the " +
                    std::to_string(n) + " characters of the text (characters that touch cannot be learnt)");

    // The 12 must agree with kMaxRuns below: two characters can take up 24 runs at most, and with
    // more no cut exists.
    if (m > n * 12) return fail("the screenshot shows far more separate marks than the text has characters");

    // Cut the runs into n groups of consecutive runs whose widths are closest to each
    // character's expected width (unit * 1 for full-width, unit / 2 for ASCII), over every unit
    // from 1 to the line's width; a character takes at most kMaxRuns runs.
    constexpr std::size_t kMaxRuns = 12;
    const double inf = std::numeric_limits<double>::infinity();
    double bestCost = inf;
    std::vector<std::size_t> bestCuts;  // group j ends before run bestCuts[j]
    // cost[at(j, i)] is the least sum of squared width errors when the first j characters take
    // exactly the first i runs; from holds the run where character j then begins.
    std::vector<double> cost((n + 1) * (m + 1));
    std::vector<std::size_t> from((n + 1) * (m + 1));
    auto at = [m](std::size_t j, std::size_t i) { return j * (m + 1) + i; };
    const int maxUnit = std::min(width, 2 * kMaxGlyphSide);
    for (int unit = 1; unit <= maxUnit; ++unit) {
        std::fill(cost.begin(), cost.end(), inf);
        // Only zero characters on zero runs is a valid start. The rest of row 0 stays infinite,
        // which forces the first character to begin at run 0.
        cost[at(0, 0)] = 0;
        for (std::size_t j = 1; j <= n; ++j) {
            const double expected = unit * (characters[j - 1].size() == 1 ? 0.5 : 1.0);
            // The bounds leave at least one run for each character before j and each one after it.
            for (std::size_t i = j; i <= m - (n - j); ++i) {
                // Character j takes runs k to i - 1. The test decrements k, so the body sees i - 1
                // down to j - 1.
                for (std::size_t k = i; k-- > j - 1 && i - k <= kMaxRuns;) {
                    if (cost[at(j - 1, k)] < inf) {
                        // The span includes the blank columns between the runs. Take runs 0-4,
                        // 6-14 and 16-30 (ends excluded) for two full-width characters: joining
                        // the first two gives spans 14 and 14, cost 0 at unit 14, while joining
                        // the last two gives 4 and 24, cost 200 there.
                        const double span = runs[i - 1].end - runs[k].begin;
                        const double c = cost[at(j - 1, k)] + (span - expected) * (span - expected);
                        if (c < cost[at(j, i)]) {
                            cost[at(j, i)] = c;
                            from[at(j, i)] = k;
                        }
                    }
                }
            }
        }
        // The strict comparison keeps the smaller unit on a tie. Walking back is valid although
        // from is not cleared between units, because an entry with a finite cost was written
        // during this unit. The example above gives bestCuts 2, 3.
        if (cost[at(n, m)] < bestCost) {
            bestCost = cost[at(n, m)];
            bestCuts.assign(n, 0);
            for (std::size_t j = n, i = m; j > 0; --j) {
                bestCuts[j - 1] = i;
                i = from[at(j, i)];
            }
        }
    }
    if (bestCost == inf) return fail("the screenshot's marks cannot be shared among the text's characters");

    std::vector<Glyph> glyphs;
    std::size_t firstRun = 0;
    for (std::size_t j = 0; j < n; ++j) {
        // bestCuts[j] is the run after the group, hence the - 1 for its last run.
        const int x0 = runs[firstRun].begin, x1 = runs[bestCuts[j] - 1].end;
        firstRun = bestCuts[j];
        Glyph glyph;
        glyph.text = characters[j];
        glyph.width = x1 - x0;
        glyph.height = cellHeight;
        if (glyph.width > kMaxGlyphSide)
            return fail("the character \"" + characters[j] + "\" is wider than " + std::to_string(kMaxGlyphSide) + " pixels");
        glyph.ink.resize(static_cast<std::size_t>(glyph.width) * cellHeight);
        for (int y = 0; y < cellHeight; ++y)
            for (int x = 0; x < glyph.width; ++x)
                glyph.ink[static_cast<std::size_t>(y) * glyph.width + x] = text[static_cast<std::size_t>(top + y) * width + x0 + x];
        glyphs.push_back(std::move(glyph));
    }
    return glyphs;
}

}  // namespace plugin::builder
