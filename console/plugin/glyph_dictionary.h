#pragma once
// The glyph dictionary of the text recogniser ("kestDMtext.txt"): the pictures of the characters the
// recogniser knows. The file format is described at the top of glyph_dictionary.cpp.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plugin {

// One character's picture. Its columns are cut to the ink; its rows are the whole line cell of
// the font it comes from, so that the blank rows above and below tell apart shapes that differ
// only in height ("-" and "_", "." and "·").
struct Glyph {
    std::string text;                // code page 936, one character
    int width = 0, height = 0;
    std::vector<std::uint8_t> ink;   // width*height, row after row, 1 = text pixel

    bool inkAt(int x, int y) const { return ink[static_cast<std::size_t>(y) * width + x] != 0; }
    friend bool operator==(const Glyph&, const Glyph&) = default;
};

// What a dictionary file may hold; anything beyond is refused before it is allocated.
inline constexpr int kMaxGlyphSide = 64;
inline constexpr std::size_t kMaxGlyphs = 100'000;
inline constexpr std::size_t kMaxDictionaryBytes = 64u << 20;

namespace detail { struct GlyphIndexCache; }

class GlyphDictionary {
public:
    GlyphDictionary();
    GlyphDictionary(const GlyphDictionary&) = default;
    GlyphDictionary& operator=(const GlyphDictionary&) = default;
    // A dictionary moved from is left empty, with an index of its own.
    GlyphDictionary(GlyphDictionary&& other);
    GlyphDictionary& operator=(GlyphDictionary&& other);

    // nullopt with a line in *error for a missing, malformed or oversized file.
    static std::optional<GlyphDictionary> load(const std::string& path, std::string* error = nullptr);
    static std::optional<GlyphDictionary> parse(std::string_view text, std::string* error = nullptr);
    std::string serialise() const;
    // Writes the file whole; false with *error when it cannot.
    bool save(const std::string& path, std::string* error = nullptr) const;

    const std::vector<Glyph>& glyphs() const { return glyphs_; }
    bool empty() const { return glyphs_.empty(); }
    // Adds a glyph (checked as the reader checks; throws std::invalid_argument when it is not a
    // valid one-character glyph of an allowed size).
    void add(Glyph glyph);
    // Puts the glyph (checked as add checks) in place of the first glyph of the same character
    // and cell height, or adds it when there is none; true when it replaced one.
    bool put(Glyph glyph);
    // True when a glyph of this character with exactly these pixels is already there.
    bool contains(const Glyph& glyph) const;

    // The recogniser's index over the glyphs, built on first use and shared by copies that hold
    // the same glyphs. Safe from several threads.
    const detail::GlyphIndexCache& indexCache() const { return *cache_; }

private:
    std::vector<Glyph> glyphs_;
    std::shared_ptr<detail::GlyphIndexCache> cache_;
};

// Whether the bytes are exactly one code page 936 character (one ASCII byte, or a lead byte
// 0x81-0xFE and a trail byte 0x40-0xFE other than 0x7F).
bool isOneCp936Character(std::string_view text);

}  // namespace plugin
