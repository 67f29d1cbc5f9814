#pragma once
// Draws a line of text with a font face the way the dictionary builder sees that face's glyphs:
// each character's picture at whole-pixel pen positions, the pen moving by the glyph's advance.
// Text drawn this way over a plain background reads back exactly with a dictionary the builder
// made from the same face, size and anti-aliasing (threshold 1) and a background colour
// description of that background. The game stand-in of the tests and the benchmark draw their
// question line with it. One renderer is used from one thread at a time.
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "common/picture.h"
#include "console/plugin/builder/font_face.h"

namespace plugin::builder {

// The font of the default dictionary: "WenQuanYi Zen Hei Sharp" of Debian's fonts-wqy-zenhei,
// its built-in 12-pixel bitmaps, no anti-aliasing.
inline constexpr const char* kDefaultFontFile = "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc";
inline constexpr const char* kDefaultFontFamily = "WenQuanYi Zen Hei Sharp";
inline constexpr int kDefaultPixelSize = 12;

class LineRenderer {
public:
    LineRenderer(FontFace face, bool antiAliased);

    // The default dictionary's font; nullopt with *error when the font is not installed.
    static std::optional<LineRenderer> openDefault(std::string* error = nullptr);

    int cellHeight() const { return face_.cellHeight(); }
    int ascent() const { return face_.ascent(); }
    // The pixels the pen moves over the text (code page 936).
    int measure(std::string_view cp936) const;

    // Draws the text (code page 936) with its line cell's top-left corner at (x, top): ink takes
    // the colour, mixed by coverage with the pixel below when anti-aliased. Parts off the picture
    // are left out; characters the face lacks are skipped. Returns the pen's x after the text.
    int draw(common::Picture& picture, int x, int top, std::string_view cp936, common::Colour colour) const;

private:
    const RenderedGlyph* glyph(std::string_view cp936Character) const;

    FontFace face_;
    bool antiAliased_;
    mutable std::map<std::string, std::optional<RenderedGlyph>, std::less<>> cache_;
};

}  // namespace plugin::builder
