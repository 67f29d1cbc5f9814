#pragma once
// The recogniser's view of a dictionary: every glyph with ink as bit columns (bit r = row r of the
// cell), looked up by its first column for exact reading, and grouped by size and sorted by ink
// for reading with a tolerance. Built once per dictionary.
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
};

struct GlyphIndex {
    explicit GlyphIndex(const std::vector<Glyph>& glyphs);

    std::vector<IndexedGlyph> glyphs;  // dictionary order, glyphs without ink left out
    std::vector<int> heights;          // the distinct cell heights

    // Exact reading: (height, first column) -> glyphs, sorted; a bit table rejects most misses.
    struct FirstColumn {
        std::uint64_t column;
        int height;
        std::uint32_t glyph;
        auto key() const { return std::pair(column, height); }
    };
    std::vector<FirstColumn> byFirstColumn;
    std::vector<std::uint64_t> firstColumnFilter;  // 1 << kFilterBits bits
    static constexpr int kFilterBits = 16;
    static std::uint32_t filterSlot(std::uint64_t column, int height) {
        return static_cast<std::uint32_t>(((column ^ (static_cast<std::uint64_t>(height) << 58)) *
                                           0x9E3779B97F4A7C15ull) >> (64 - kFilterBits));
    }
    bool mayStartWith(std::uint64_t column, int height) const {
        const std::uint32_t slot = filterSlot(column, height);
        return (firstColumnFilter[slot >> 6] >> (slot & 63)) & 1;
    }

    // Reading with a tolerance: glyphs of one size, sorted by their ink count.
    struct SizeGroup {
        int width = 0, height = 0;
        std::vector<std::uint32_t> glyphs;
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
