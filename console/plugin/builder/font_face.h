#pragma once
// A face of a font file at one pixel size, rendered with FreeType: the glyph pictures the
// dictionary is built from and the line renderer draws with.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace plugin::builder {

// How glyph outlines are fitted to the pixel grid before drawing (fontconfig's hintstyle, as a
// browser's text renderer asks FreeType for it).
enum class Hinting {
    FontDefault,  // FreeType's default for the face
    Unhinted,     // hintnone: outlines as they are (not "None", which Xlib defines)
    Slight,       // hintslight: vertical fitting only (FreeType's light target)
    Full,         // hintmedium, hintfull: both directions
};

struct RenderedGlyph {
    int width = 0, rows = 0;
    int left = 0;         // pixels from the pen to the picture's first column
    int top = 0;          // pixels from the baseline up to the picture's first row
    int advance = 0;      // pixels the pen moves on
    bool fromBitmapStrike = false;  // the font's own pixels at this size, not a drawn outline
    std::vector<std::uint8_t> coverage;  // width*rows, 0..255 (0 or 255 without anti-aliasing)
};

class FontFace {
public:
    ~FontFace();
    FontFace(FontFace&&) noexcept;
    FontFace& operator=(FontFace&&) noexcept;

    // The face with this index of the file, or the first face whose family name is `family`
    // (case-insensitive) when the index is negative. nullopt with *error when there is none.
    static std::optional<FontFace> open(const std::string& path, int faceIndex, std::string* error = nullptr);
    static std::optional<FontFace> openFamily(const std::string& path, const std::string& family,
                                              std::string* error = nullptr);

    // Sizes the face: a built-in bitmap strike of this pixel size when the face has one (and
    // bitmapStrikes allows it), else its outlines scaled. False with *error when neither is possible.
    bool setPixelSize(int pixels, std::string* error = nullptr, bool bitmapStrikes = true);
    bool usesBitmapStrike() const;

    // The line cell at the current size: rows above the baseline and below it.
    int ascent() const;
    int descent() const;
    int cellHeight() const { return ascent() + descent(); }

    std::string familyName() const;
    int faceIndex() const;

    // The glyph of a Unicode character; nullopt when the face has none. antiAliased: grey
    // coverage; otherwise every pixel is 0 or 255. hinting applies to anti-aliased outlines.
    std::optional<RenderedGlyph> render(char32_t character, bool antiAliased,
                                        Hinting hinting = Hinting::FontDefault) const;

private:
    struct State;
    explicit FontFace(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

}  // namespace plugin::builder
