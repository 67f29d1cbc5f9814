/*
 * Draws UTF-8 text into a picture as hard-edged pixels through FreeType. Opening a face fills its
 * Library one handle at a time, and the Library's destructor releases whatever was made, so an
 * open that fails half way leaves nothing behind. Drawing decodes the text to code points and
 * loads each glyph into the face's single glyph slot, so two draws on one TextFace must not run at
 * the same time.
 */
#include "tests/support/game_text.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <vector>

namespace testgame {

struct TextFace::Library {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    // The face goes before the library that made it; either is still null when open stopped early.
    ~Library() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

namespace {

// Code points of UTF-8 text; a broken sequence gives U+FFFD and moves on by one byte.
std::vector<char32_t> codePoints(std::string_view text) {
    std::vector<char32_t> points;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
        // Covers a byte that cannot lead a sequence and a sequence cut short by the end of the
        // text.
        if (length == 0 || i + length > text.size()) {
            points.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload bits, then each further byte adds six: E9 A2 98
        // gives 9, 0x262 and finally 0x9898.
        char32_t point = length == 1 ? lead : lead & (0x7F >> length);
        for (int k = 1; k < length; ++k) point = (point << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        points.push_back(point);
        i += length;
    }
    return points;
}

}  // namespace

std::unique_ptr<TextFace> TextFace::open(const std::string& fontFile, int faceIndex, int pixelSize, std::string* error) {
    auto fail = [&](const std::string& why) -> std::unique_ptr<TextFace> {
        if (error) *error = why;
        return nullptr;
    };
    std::unique_ptr<TextFace> face(new TextFace);
    face->library_ = std::make_unique<Library>();
    if (FT_Init_FreeType(&face->library_->library)) return fail("FreeType does not start");
    if (FT_New_Face(face->library_->library, fontFile.c_str(), faceIndex, &face->library_->face))
        return fail("cannot open face " + std::to_string(faceIndex) + " of " + fontFile);
    if (FT_Set_Pixel_Sizes(face->library_->face, 0, pixelSize))
        return fail("the face has no size " + std::to_string(pixelSize));
    return face;
}

TextFace::~TextFace() = default;

int TextFace::lineHeight() const {
    const FT_Size_Metrics& m = library_->face->size->metrics;
    // Metrics are in 64ths of a pixel and the descender is negative below the baseline; adding 63
    // rounds up, so 704 and -160 give 927 >> 6 = 14.
    return static_cast<int>((m.ascender - m.descender + 63) >> 6);
}

int TextFace::draw(common::Picture& picture, int x, int top, std::string_view utf8, common::Colour colour) const {
    FT_Face face = library_->face;
    const int baseline = top + static_cast<int>((face->size->metrics.ascender + 63) >> 6);
    for (char32_t point : codePoints(utf8)) {
        // A character that fails to load is skipped and takes no width.
        if (FT_Load_Char(face, point, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME)) continue;
        const FT_GlyphSlot glyph = face->glyph;
        const FT_Bitmap& bitmap = glyph->bitmap;
        const int left = x + glyph->bitmap_left, rowTop = baseline - glyph->bitmap_top;
        for (unsigned row = 0; row < bitmap.rows; ++row) {
            const unsigned char* bits = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
            for (unsigned column = 0; column < bitmap.width; ++column) {
                // One-bit rows pack eight pixels to a byte, leftmost in the highest bit: column 10
                // is bit 5 of byte 1.
                const bool ink = bitmap.pixel_mode == FT_PIXEL_MODE_MONO ? (bits[column >> 3] >> (7 - (column & 7))) & 1
                                                                         : bits[column] >= 128;
                const int px = left + static_cast<int>(column), py = rowTop + static_cast<int>(row);
                if (ink && picture.contains(px, py)) picture.setPixel(px, py, colour);
            }
        }
        x += static_cast<int>((glyph->advance.x + 32) >> 6);
    }
    return x;
}

}  // namespace testgame
