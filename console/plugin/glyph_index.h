#pragma once
// The recogniser's view of a dictionary: every glyph with ink as bit columns (bit r = row r of the
// cell), looked up by its first columns for exact reading, and grouped by size and sorted by ink
// for reading with a tolerance. Built once per dictionary.
#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "console/plugin/glyph_dictionary.h"

namespace plugin::detail {

struct IndexedGlyph {
    int width = 0, height = 0;
    int inkCount = 0;
    int inkTop = 0, inkBottom = 0;  // first and last cell rows with ink
    std::uint32_t source = 0;       // position in the dictionary
    std::vector<std::uint64_t> columns;
    // Ink in each cell of a 3 x 3 grid over the glyph (row-major; bands from gridBand): no match
    // can differ in fewer pixels than these counts differ, which rules most glyphs out cheaply.
    std::array<int, 9> grid{};
};

// The start of band i (0..3) of a side of this length cut in three.
inline int gridBand(int length, int i) { return i * length / 3; }

struct GlyphIndex {
    explicit GlyphIndex(const std::vector<Glyph>& glyphs);

    std::vector<IndexedGlyph> glyphs;  // dictionary order, glyphs without ink left out
    std::vector<int> heights;          // the distinct cell heights

    // Exact reading: glyphs looked up by their first few columns (up to kKeyColumns, fewer for
    // narrower glyphs) and height, so that the many characters that begin alike (氵 亻 口 …) are
    // told apart before any is compared whole. A bit table rejects most misses at once.
    static constexpr int kKeyColumns = 6;
    static int keyColumns(int width) { return width < kKeyColumns ? width : kKeyColumns; }
    static std::uint64_t key(const std::uint64_t* columns, int count, int height) {
        std::uint64_t h = 0x9E3779B97F4A7C15ull * static_cast<std::uint64_t>(height * 16 + count);
        for (int i = 0; i < count; ++i) h = (h ^ columns[i]) * 0xFF51AFD7ED558CCDull + (h >> 29);
        return h ^ (h >> 31);
    }
    struct Keyed {
        std::uint64_t key;
        std::uint32_t glyph;
    };
    std::vector<Keyed> byKey;                // sorted by key
    std::vector<int> keyLengths;             // the distinct column counts of the keys
    std::vector<std::uint64_t> keyFilter;    // 1 << kFilterBits bits
    // Before any key: whether some glyph of this height begins with this column at all.
    std::vector<std::uint64_t> firstColumnFilter;
    static constexpr int kFilterBits = 18;
    static std::uint64_t firstColumnKey(std::uint64_t column, int height) {
        return (column + static_cast<std::uint64_t>(height)) * 0x9E3779B97F4A7C15ull;
    }
    static bool inFilter(const std::vector<std::uint64_t>& filter, std::uint64_t k) {
        const auto slot = static_cast<std::uint32_t>(k >> (64 - kFilterBits));
        return (filter[slot >> 6] >> (slot & 63)) & 1;
    }
    static void addToFilter(std::vector<std::uint64_t>& filter, std::uint64_t k) {
        const auto slot = static_cast<std::uint32_t>(k >> (64 - kFilterBits));
        filter[slot >> 6] |= std::uint64_t{1} << (slot & 63);
    }
    bool mayHave(std::uint64_t k) const { return inFilter(keyFilter, k); }
    bool mayStartWith(std::uint64_t column, int height) const {
        return inFilter(firstColumnFilter, firstColumnKey(column, height));
    }

    // Reading with a tolerance: glyphs of one size, sorted by their ink count.
    struct SizeGroup {
        int width = 0, height = 0;
        std::vector<std::uint32_t> glyphs;
        int maxInkTop = 0, minInkBottom = 0;  // the cell rows that any of them may have ink from/to
    };
    std::vector<SizeGroup> sizes;
};

struct GlyphIndexCache {
    const GlyphIndex& get(const std::vector<Glyph>& glyphs) const {
        std::call_once(once, [&] { index = std::make_unique<GlyphIndex>(glyphs); });
        return *index;
    }
    mutable std::once_flag once;
    mutable std::unique_ptr<GlyphIndex> index;
};

}  // namespace plugin::detail
