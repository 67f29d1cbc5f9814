/*
 * Reads text by finding dictionary glyphs in an area's text pixels and joining the best row of
 * them. Glyphs and area are both held as bit columns, so that a glyph column is compared in one
 * operation. GlyphIndex prepares the glyphs; TextMask prepares the area; exactMatches or
 * tolerantMatches then lists every place a glyph fits, overlapping ones included. bestLine picks
 * the best set without overlaps for each cell row, and recogniseText returns the text of the best
 * row. countInk must run before tolerantMatches, which depends on its sums.
 */
#include "console/plugin/text_recogniser.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>

#include "console/plugin/glyph_index.h"

namespace plugin {
namespace detail {

// Turns the dictionary's glyphs into bit columns, then builds the lookup tables over those that
// have ink. A column is one 64-bit word, so a cell may have at most 64 rows.
GlyphIndex::GlyphIndex(const std::vector<Glyph>& source) {
    for (std::size_t i = 0; i < source.size(); ++i) {
        const Glyph& g = source[i];
        IndexedGlyph indexed;
        indexed.width = g.width;
        indexed.height = g.height;
        indexed.source = static_cast<std::uint32_t>(i);
        indexed.columns.assign(g.width, 0);
        // Start values beyond both ends, so that the first ink pixel sets top and bottom through
        // min and max.
        indexed.inkTop = g.height;
        indexed.inkBottom = -1;
        for (int y = 0; y < g.height; ++y)
            for (int x = 0; x < g.width; ++x)
                if (g.inkAt(x, y)) {
                    indexed.columns[x] |= std::uint64_t{1} << y;
                    ++indexed.inkCount;
                    indexed.inkTop = std::min(indexed.inkTop, y);
                    indexed.inkBottom = std::max(indexed.inkBottom, y);
                }
        // A glyph without ink matches everywhere and reads nothing; a glyph with blank leading
        // columns is cut to its ink so that it can be looked up by its first columns.
        if (indexed.inkCount == 0) continue;
        // The ink check above guarantees a column that is not blank, so this search finds one and
        // the trimming of blank columns at the right end stops. The height is not trimmed: inkTop
        // and inkBottom stay rows of the full cell.
        const auto firstInk = std::find_if(indexed.columns.begin(), indexed.columns.end(), [](auto c) { return c != 0; });
        indexed.columns.erase(indexed.columns.begin(), firstInk);
        while (indexed.columns.back() == 0) indexed.columns.pop_back();
        indexed.width = static_cast<int>(indexed.columns.size());
        // Bands need not be equal: a width of 10 is cut at 0, 3, 6 and 10. A glyph one column wide
        // has its ink in the last band only, the other two being empty.
        for (int band = 0; band < 3; ++band)
            for (int x = gridBand(indexed.width, band); x < gridBand(indexed.width, band + 1); ++x)
                for (int rowBand = 0; rowBand < 3; ++rowBand) {
                    const int y0 = gridBand(indexed.height, rowBand), y1 = gridBand(indexed.height, rowBand + 1);
                    // Bits y0 to y1-1. For a height of 16 the middle band is rows 5 to 9, which is
                    // 0x3FF without 0x1F, so 0x3E0. A shift by 64 is undefined, hence the separate
                    // case for y1.
                    const std::uint64_t rows = ((y1 >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << y1) - 1)) &
                                               ~((std::uint64_t{1} << y0) - 1);
                    indexed.grid[rowBand * 3 + band] += std::popcount(indexed.columns[x] & rows);
                }
        glyphs.push_back(std::move(indexed));
    }

    keyFilter.assign((std::size_t{1} << kFilterBits) / 64, 0);
    firstColumnFilter.assign((std::size_t{1} << kFilterBits) / 64, 0);
    for (std::uint32_t i = 0; i < glyphs.size(); ++i) {
        // From here on a glyph is known by its position in glyphs, which differs from its
        // dictionary position once a glyph without ink has been left out; source leads back.
        const IndexedGlyph& g = glyphs[i];
        const int length = keyColumns(g.width);
        const std::uint64_t k = key(g.columns.data(), length, g.height);
        byKey.push_back({k, i});
        addToFilter(keyFilter, k);
        addToFilter(firstColumnFilter, firstColumnKey(g.columns[0], g.height));
        if (std::find(keyLengths.begin(), keyLengths.end(), length) == keyLengths.end()) keyLengths.push_back(length);
        if (std::find(heights.begin(), heights.end(), g.height) == heights.end()) heights.push_back(g.height);
        auto group = std::find_if(sizes.begin(), sizes.end(),
                                  [&](const SizeGroup& s) { return s.width == g.width && s.height == g.height; });
        if (group == sizes.end()) {
            // The first glyph of a size sets both limits, and the lines below widen them to the
            // largest inkTop and the smallest inkBottom of the group.
            sizes.push_back({g.width, g.height, {}, g.inkTop, g.inkBottom});
            group = sizes.end() - 1;
        }
        group->glyphs.push_back(i);
        group->maxInkTop = std::max(group->maxInkTop, g.inkTop);
        group->minInkBottom = std::min(group->minInkBottom, g.inkBottom);
    }
    // Stable, so that glyphs with the same picture stay in dictionary order; bestLine keeps the
    // first of equals, and so the earlier entry is the one read.
    std::stable_sort(byKey.begin(), byKey.end(), [](const Keyed& a, const Keyed& b) { return a.key < b.key; });
    // Ascending order lets exactMatches stop at the first key length that runs past the right
    // edge.
    std::sort(keyLengths.begin(), keyLengths.end());
    for (SizeGroup& group : sizes)
        std::stable_sort(group.glyphs.begin(), group.glyphs.end(),
                         [&](std::uint32_t a, std::uint32_t b) { return glyphs[a].inkCount < glyphs[b].inkCount; });
}

}  // namespace detail

namespace {

using detail::GlyphIndex;
using detail::IndexedGlyph;

// The area's text pixels as bit columns, with 64 blank rows above and below it so that a cell
// reaching past the edges reads blank there.
class TextMask {
public:
    static constexpr int kPad = 64;

    // words_ is computed from height_, so height_ must stay declared before it. An area 20 rows
    // high takes (20 + 128) / 64 + 2 = 4 words a column; the spare words let column() read the
    // word after the one it starts in.
    TextMask(const common::Picture& area, const ColourDescription& colours)
        : width_(area.width()), height_(area.height()), words_((height_ + 2 * kPad) / 64 + 2) {
        bits_.assign(static_cast<std::size_t>(width_) * words_, 0);
        for (int y = 0; y < height_; ++y) {
            const common::Colour* row = area.row(y);
            // Area row 0 is bit 64, the lowest bit of a column's second word. Word and mask are
            // the same along a row, so moving one pixel right is a step of words_.
            const int bit = y + kPad;
            const std::uint64_t mask = std::uint64_t{1} << (bit & 63);
            std::uint64_t* word = bits_.data() + (bit >> 6);
            for (int x = 0; x < width_; ++x) {
                if (colours.isText(row[x])) {
                    word[static_cast<std::size_t>(x) * words_] |= mask;
                    any_ = true;
                }
            }
        }
    }

    int width() const { return width_; }
    int height() const { return height_; }
    bool anyInk() const { return any_; }

    // The running sums inkIn reads; only reading with a tolerance needs them.
    void countInk() {
        // The entry at (y, x) counts the text pixels in the rows above y and the columns left of
        // x. Row 0 and column 0 stay zero, so inkIn needs no special case at the edges.
        inkSums_.assign(static_cast<std::size_t>(width_ + 1) * (height_ + 1), 0);
        for (int y = 0; y < height_; ++y) {
            int* sums = &inkSums_[static_cast<std::size_t>(y + 1) * (width_ + 1)];
            const int* above = sums - (width_ + 1);
            const std::uint64_t* word = bits_.data() + ((y + kPad) >> 6);
            const int shift = (y + kPad) & 63;
            int rowCount = 0;
            for (int x = 0; x < width_; ++x) {
                rowCount += static_cast<int>((word[static_cast<std::size_t>(x) * words_] >> shift) & 1);
                sums[x + 1] = above[x + 1] + rowCount;
            }
        }
    }

    // Rows top .. top+height-1 of column x (top may be negative), bit 0 = row top.
    std::uint64_t column(int x, int top, int height) const {
        // The wanted rows may straddle two words. With top -3 the start is bit 61: the first word
        // gives the lowest 3 bits and the second, shifted left by 3, the rest. With shift 0 the
        // first word is enough, and the second shift would be by 64, which is undefined.
        const int bit = top + kPad;
        const std::uint64_t* w = bits_.data() + static_cast<std::size_t>(x) * words_ + (bit >> 6);
        const int shift = bit & 63;
        std::uint64_t v = w[0] >> shift;
        if (shift) v |= w[1] << (64 - shift);
        return height >= 64 ? v : v & ((std::uint64_t{1} << height) - 1);
    }

    // Text pixels in columns x..x+w-1, rows top..top+h-1 (clipped to the area).
    int inkIn(int x, int top, int w, int h) const {
        // Only the rows are clipped; the caller keeps x and x+w between 0 and the width. A top of
        // -2 with h 5 counts rows 0 to 2.
        const int y0 = std::max(top, 0), y1 = std::min(top + h, height_);
        if (y0 >= y1) return 0;
        const auto at = [&](int yy, int xx) { return inkSums_[static_cast<std::size_t>(yy) * (width_ + 1) + xx]; };
        // The corner above and to the left is subtracted twice, so it is added back once.
        return at(y1, x + w) - at(y0, x + w) - at(y1, x) + at(y0, x);
    }

private:
    int width_, height_;
    int words_;
    bool any_ = false;
    std::vector<std::uint64_t> bits_;  // column after column, words_ words each
    std::vector<int> inkSums_;         // (width+1) x (height+1) running sums
};

// A glyph found at a place: x is its first ink column, top the cell's first row (negative when
// blank rows reach above the area), and glyph a position in GlyphIndex::glyphs.
struct Match {
    int x, top, width;
    std::uint32_t glyph;
    int score;
};

// Pixels where the glyph and the area differ, or limit+1 as soon as more than limit do.
int differences(const TextMask& mask, const IndexedGlyph& g, int x, int top, int limit) {
    int diff = 0;
    for (int i = 0; i < g.width; ++i) {
        // The exclusive or leaves a bit for each row where only one side has ink, so missing and
        // surplus ink count alike.
        diff += std::popcount(mask.column(x + i, top, g.height) ^ g.columns[i]);
        if (diff > limit) return limit + 1;
    }
    return diff;
}

void exactMatches(const TextMask& mask, const GlyphIndex& index, std::vector<Match>& out) {
    const int width = mask.width();
    // One cell row's columns, with blank ones past the right edge for the longest key.
    std::vector<std::uint64_t> row(static_cast<std::size_t>(width) + GlyphIndex::kKeyColumns, 0);
    for (int height : index.heights) {
        // From the cell's last row on the area's first to the cell's first row on the area's last.
        // Rows outside read blank, so a glyph with ink there cannot agree.
        for (int top = -(height - 1); top < mask.height(); ++top) {
            bool any = false;
            for (int x = 0; x < width; ++x) any |= (row[x] = mask.column(x, top, height)) != 0;
            if (!any) continue;
            for (int x = 0; x < width; ++x) {
                // Indexed glyphs begin with an ink column, so a blank column starts none.
                if (row[x] == 0 || !index.mayStartWith(row[x], height)) continue;
                // A glyph 3 columns wide is filed under a key of 3 columns, one 12 wide under its
                // first 6, so each length in use is tried.
                for (int length : index.keyLengths) {
                    if (x + length > width) break;
                    const std::uint64_t k = GlyphIndex::key(&row[x], length, height);
                    // The filter may let through a key that no glyph has, but it never refuses one
                    // that a glyph has; the search and the full comparison below decide.
                    if (!index.mayHave(k)) continue;
                    auto it = std::lower_bound(index.byKey.begin(), index.byKey.end(), k,
                                               [](const GlyphIndex::Keyed& e, std::uint64_t v) { return e.key < v; });
                    for (; it != index.byKey.end() && it->key == k; ++it) {
                        const IndexedGlyph& g = index.glyphs[it->glyph];
                        // Equal keys do not prove equal height or key length, as different inputs
                        // can hash alike. The key also covers 6 columns at most, so a wider glyph
                        // may still run past the right edge.
                        if (g.height != height || GlyphIndex::keyColumns(g.width) != length || x + g.width > width)
                            continue;
                        bool same = true;
                        for (int i = 0; i < g.width && same; ++i) same = row[x + i] == g.columns[i];
                        if (same) out.push_back({x, top, g.width, it->glyph, g.inkCount});
                    }
                }
            }
        }
    }
}

void tolerantMatches(const TextMask& mask, const GlyphIndex& index, double similarity, std::vector<Match>& out) {
    for (const GlyphIndex::SizeGroup& group : index.sizes) {
        if (group.width > mask.width()) continue;
        // For glyphs 12 by 16 and similarity 0.95 this is 9.6 rounded down, so 9 pixels. The width
        // is the one left after trimming.
        const int allowed = static_cast<int>(std::floor((1.0 - similarity) * group.width * group.height + 1e-9));
        int columnBand[4], rowBand[4];
        for (int i = 0; i < 4; ++i) {
            columnBand[i] = detail::gridBand(group.width, i);
            rowBand[i] = detail::gridBand(group.height, i);
        }
        // Only cells whose glyphs can have all their ink inside the area.
        for (int top = -group.maxInkTop; top + group.minInkBottom < mask.height(); ++top) {
            for (int x = 0; x + group.width <= mask.width(); ++x) {
                std::array<int, 9> grid;
                int ink = 0;
                for (int r = 0; r < 3; ++r)
                    for (int c = 0; c < 3; ++c)
                        ink += grid[r * 3 + c] = mask.inkIn(x + columnBand[c], top + rowBand[r], columnBand[c + 1] - columnBand[c],
                                                            rowBand[r + 1] - rowBand[r]);
                // A glyph can only match where the area's ink count is within `allowed` of its own.
                auto first = std::lower_bound(group.glyphs.begin(), group.glyphs.end(), ink - allowed,
                                              [&](std::uint32_t g, int v) { return index.glyphs[g].inkCount < v; });
                // With 40 text pixels in the cell and 9 allowed, only glyphs with 31 to 49 ink
                // pixels are tried; the group's sorting by ink makes both ends of that range easy
                // to find.
                for (auto it = first; it != group.glyphs.end(); ++it) {
                    const IndexedGlyph& g = index.glyphs[*it];
                    if (g.inkCount > ink + allowed) break;
                    // Its ink must lie inside the area: outside it the area has none to show.
                    if (top + g.inkTop < 0 || top + g.inkBottom >= mask.height()) continue;
                    int bound = 0;
                    // A differing pixel changes the count of one grid cell by one, so the summed
                    // count differences can never exceed the true number of differing pixels.
                    for (int k = 0; k < 9; ++k) bound += std::abs(grid[k] - g.grid[k]);
                    if (bound > allowed) continue;
                    const int diff = differences(mask, g, x, top, allowed);
                    // The second condition keeps every score above zero: 30 ink pixels with 9
                    // differing score 12, while 18 with 9 would score 0 and are dropped.
                    if (diff <= allowed && g.inkCount > 2 * diff) out.push_back({x, top, g.width, *it, g.inkCount - 2 * diff});
                }
            }
        }
    }
}

struct Reading {
    long long score = 0;
    int glyphs = 0;
    // Strict, so of two equal readings neither is better and the one found first stays.
    bool betterThan(const Reading& other) const {
        return score != other.score ? score > other.score : glyphs < other.glyphs;
    }
};

// The best set of matches of one cell row with no shared column (weighted interval scheduling
// over the columns), as match positions left to right.
Reading bestLine(const std::vector<Match>& matches, std::size_t begin, std::size_t end, int width,
                 std::vector<std::size_t>& chosen) {
    // Matches sorted by their last column; best[c] is the best reading of columns before c.
    std::vector<std::size_t> order(end - begin);
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = begin + i;
    // The position settles equal ends, which makes the order, and with it the choice between equal
    // matches, the same on every run.
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const int ea = matches[a].x + matches[a].width, eb = matches[b].x + matches[b].width;
        return ea != eb ? ea < eb : a < b;
    });
    std::vector<Reading> best(width + 1);
    std::vector<long long> taken(width + 1, -1);  // the match ending the best reading of columns < c
    std::size_t next = 0;
    for (int c = 1; c <= width; ++c) {
        best[c] = best[c - 1];
        taken[c] = -1;
        for (; next < order.size() && matches[order[next]].x + matches[order[next]].width == c; ++next) {
            const Match& m = matches[order[next]];
            // A match joins the best reading of the columns before its start. That entry is final,
            // as a glyph is at least one column wide. With A over columns 0-4 scoring 12, B over
            // 3-6 scoring 9 and C over 5-8 scoring 10, B gets 9 against 12 and loses, while C
            // builds on A and gives 22.
            Reading with{best[m.x].score + m.score, best[m.x].glyphs + 1};
            if (with.betterThan(best[c])) {
                best[c] = with;
                taken[c] = static_cast<long long>(order[next]);
            }
        }
    }
    chosen.clear();
    // Walks back from the right edge: where no match was taken the column is skipped, otherwise
    // the walk goes on from the match's start. This collects matches right to left, hence the
    // reverse.
    for (int c = width; c > 0;) {
        if (taken[c] < 0) {
            --c;
            continue;
        }
        const Match& m = matches[static_cast<std::size_t>(taken[c])];
        chosen.push_back(static_cast<std::size_t>(taken[c]));
        c = m.x;
    }
    std::reverse(chosen.begin(), chosen.end());
    return best[width];
}

}  // namespace

std::string recogniseText(const common::Picture& area, const ColourDescription& colours,
                          const GlyphDictionary& dictionary, double similarity) {
    if (area.empty() || dictionary.empty() || !(similarity > 0.0 && similarity <= 1.0)) return {};
    const GlyphIndex& index = dictionary.indexCache().get(dictionary.glyphs());
    if (index.glyphs.empty()) return {};
    TextMask mask(area, colours);
    // Without text pixels no match is possible: each indexed glyph has ink, and missing all of it
    // fails both kinds of reading.
    if (!mask.anyInk()) return {};

    std::vector<Match> matches;
    bool exact = true;
    // Exact reading serves as long as no glyph size allows even one differing pixel: at 0.999 a 16
    // by 16 cell allows 0.256, so none. A single larger size that allows one moves all sizes to
    // the tolerant search.
    for (const auto& group : index.sizes)
        if (std::floor((1.0 - similarity) * group.width * group.height + 1e-9) >= 1) exact = false;
    if (exact) {
        exactMatches(mask, index, matches);
    } else {
        mask.countInk();
        tolerantMatches(mask, index, similarity, matches);
    }
    if (matches.empty()) return {};

    // One line at a time: the matches of one cell row.
    std::stable_sort(matches.begin(), matches.end(), [](const Match& a, const Match& b) { return a.top < b.top; });
    Reading bestReading;
    std::vector<std::size_t> chosen, bestChosen;
    // Each pass takes the run of matches with the same top, which the sort has put together.
    // Glyphs of different heights compete in one line if their cells start on the same row.
    for (std::size_t begin = 0; begin < matches.size();) {
        std::size_t end = begin;
        while (end < matches.size() && matches[end].top == matches[begin].top) ++end;
        const Reading reading = bestLine(matches, begin, end, mask.width(), chosen);
        // Rows come from top to bottom, so the upper one stays when score and glyph count are
        // equal.
        if (reading.betterThan(bestReading)) {
            bestReading = reading;
            // Copied, because bestLine clears and refills chosen for the next row.
            bestChosen = chosen;
        }
        begin = end;
    }

    std::string text;
    // From match to indexed glyph to dictionary entry. Gaps between glyphs add nothing to the
    // text, so no spaces appear for them.
    for (std::size_t i : bestChosen) text += dictionary.glyphs()[index.glyphs[matches[i].glyph].source].text;
    return text;
}

}  // namespace plugin
