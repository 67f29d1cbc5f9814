/*
 * Opens one face of a font file through FreeType, sizes it and turns single characters into
 * coverage pictures of one byte per pixel. The object holds a FreeType library and face behind a
 * pointer, and its methods work on that shared state. A size has to be set before the line metrics
 * or a rendering mean anything, and the choice made there between built-in bitmaps and outlines
 * decides what rendering may load. Failures come back as empty results or false, with a message
 * where the caller passed a string for it.
 */
#include "console/plugin/builder/font_face.h"

#include <sys/stat.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cctype>

namespace plugin::builder {

// Owns both FreeType handles. The face goes before the library it was made from, and the null
// checks let a half-finished open clean up on its early returns.
struct FontFace::State {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    bool bitmapStrike = false;
    ~State() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

FontFace::FontFace(std::unique_ptr<State> state) : state_(std::move(state)) {}
FontFace::~FontFace() = default;
FontFace::FontFace(FontFace&&) noexcept = default;
FontFace& FontFace::operator=(FontFace&&) noexcept = default;

namespace {

bool sameName(std::string a, std::string b) {
    auto lower = [](std::string& s) {
        for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    };
    lower(a);
    lower(b);
    return a == b;
}

// Rounds 26.6 fixed point (64 units to a pixel) to the nearest pixel, halves upwards: 864 units,
// 13.5 pixels, give 14, and 863 give 13.
int toPixels(FT_Pos value26_6) { return static_cast<int>((value26_6 + 32) >> 6); }

}  // namespace

std::optional<FontFace> FontFace::open(const std::string& path, int faceIndex, std::string* error) {
    auto state = std::make_unique<State>();
    if (FT_Init_FreeType(&state->library) != 0) {
        if (error) *error = "FreeType cannot start";
        return std::nullopt;
    }
    if (faceIndex < 0) faceIndex = 0;
    // FreeType's own open would wait on a FIFO for good.
    if (struct stat status {}; ::stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
        if (error) *error = "the font " + path + " is not a regular file";
        return std::nullopt;
    }
    if (FT_New_Face(state->library, path.c_str(), faceIndex, &state->face) != 0) {
        if (error) *error = "cannot open face " + std::to_string(faceIndex) + " of the font " + path;
        return std::nullopt;
    }
    // Rendering looks glyphs up by Unicode code point, so a face without such a map is refused
    // here.
    if (FT_Select_Charmap(state->face, FT_ENCODING_UNICODE) != 0) {
        if (error) *error = "the font " + path + " has no Unicode character map";
        return std::nullopt;
    }
    return FontFace(std::move(state));
}

std::optional<FontFace> FontFace::openFamily(const std::string& path, const std::string& family, std::string* error) {
    auto first = open(path, 0, error);
    if (!first) return std::nullopt;
    const long faces = first->state_->face->num_faces;
    for (long i = 0; i < faces; ++i) {
        // Face 0 is already open from reading the face count, so it is reused. A later face that
        // fails to open is passed over.
        auto face = i == 0 ? std::move(first) : open(path, static_cast<int>(i), error);
        if (face && face->state_->face->family_name && sameName(face->state_->face->family_name, family))
            return face;
    }
    if (error) *error = "the font " + path + " has no face of the family \"" + family + "\"";
    return std::nullopt;
}

bool FontFace::setPixelSize(int pixels, std::string* error, bool bitmapStrikes) {
    FT_Face face = state_->face;
    if (pixels < 1 || pixels > 256) {
        if (error) *error = "the pixel size must be 1 to 256";
        return false;
    }
    for (int i = 0; bitmapStrikes && i < face->num_fixed_sizes; ++i) {
        // Strike sizes are in 26.6 units too, so they are rounded before the comparison.
        if (toPixels(face->available_sizes[i].y_ppem) == pixels && FT_Select_Size(face, i) == 0) {
            state_->bitmapStrike = true;
            return true;
        }
    }
    // Clears what an earlier sizing may have set; otherwise rendering would still admit bitmaps
    // for an outline size.
    state_->bitmapStrike = false;
    if (!FT_IS_SCALABLE(face) || FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixels)) != 0) {
        if (error) *error = "the face has no bitmaps nor outlines of " + std::to_string(pixels) + " pixels";
        return false;
    }
    return true;
}

bool FontFace::usesBitmapStrike() const { return state_->bitmapStrike; }
int FontFace::ascent() const { return toPixels(state_->face->size->metrics.ascender); }
// FreeType counts the descender negative below the baseline; the sign is turned to give a number
// of rows.
int FontFace::descent() const { return toPixels(-state_->face->size->metrics.descender); }
std::string FontFace::familyName() const { return state_->face->family_name ? state_->face->family_name : ""; }
// The upper 16 bits of FreeType's index select a variable font's named instance; only the face
// number is returned.
int FontFace::faceIndex() const { return static_cast<int>(state_->face->face_index & 0xFFFF); }

std::optional<RenderedGlyph> FontFace::render(char32_t character, bool antiAliased, Hinting hinting) const {
    FT_Face face = state_->face;
    const FT_UInt index = FT_Get_Char_Index(face, character);
    // Index 0 is the font's missing-glyph box, which must not pass for the character.
    if (index == 0) return std::nullopt;
    FT_Int32 flags = FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME;
    if (antiAliased) {
        switch (hinting) {
        case Hinting::FontDefault: flags = FT_LOAD_DEFAULT; break;
        case Hinting::Unhinted: flags = FT_LOAD_NO_HINTING; break;
        case Hinting::Slight: flags = FT_LOAD_TARGET_LIGHT; break;
        case Hinting::Full: flags = FT_LOAD_TARGET_NORMAL; break;
        }
    }
    // Without a strike chosen for this size the face's bitmaps are not drawn.
    if (!state_->bitmapStrike) flags |= FT_LOAD_NO_BITMAP;
    if (FT_Load_Glyph(face, index, flags) != 0) return std::nullopt;
    // The slot belongs to the face and the next load overwrites it, so the pixels are copied out
    // below.
    FT_GlyphSlot slot = face->glyph;
    RenderedGlyph glyph;
    glyph.fromBitmapStrike = slot->format == FT_GLYPH_FORMAT_BITMAP;
    // A strike glyph arrives as a bitmap already; only outlines need drawing.
    if (slot->format != FT_GLYPH_FORMAT_BITMAP &&
        FT_Render_Glyph(slot, antiAliased ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) != 0)
        return std::nullopt;
    const FT_Bitmap& bitmap = slot->bitmap;
    glyph.width = static_cast<int>(bitmap.width);
    glyph.rows = static_cast<int>(bitmap.rows);
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    glyph.advance = toPixels(slot->advance.x);
    // A glyph without pixels, such as a space, leaves this empty but is still returned with its
    // advance.
    glyph.coverage.assign(static_cast<std::size_t>(glyph.width) * glyph.rows, 0);
    for (int y = 0; y < glyph.rows; ++y) {
        // Rows are stepped by pitch, in bytes, because they can be padded beyond the width.
        const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
        for (int x = 0; x < glyph.width; ++x) {
            std::uint8_t value = 0;
            switch (bitmap.pixel_mode) {
            // Eight pixels a byte, leftmost in the highest bit: x = 10 reads byte 1 shifted right
            // by 5.
            case FT_PIXEL_MODE_MONO: value = ((row[x >> 3] >> (7 - (x & 7))) & 1) ? 255 : 0; break;
            case FT_PIXEL_MODE_GRAY: {
                const unsigned levels = bitmap.num_grays > 1 ? bitmap.num_grays - 1 : 255;
                // Stretches the bitmap's own grey range to 0..255: with 17 greys, level 8 becomes
                // 8 * 255 / 16 = 127.
                value = static_cast<std::uint8_t>(std::min(255u, row[x] * 255u / levels));
                break;
            }
            // Four pixels a byte; levels 0..3 times 85 reach 255, as 0..15 times 17 do below.
            case FT_PIXEL_MODE_GRAY2: value = static_cast<std::uint8_t>(((row[x >> 2] >> (6 - 2 * (x & 3))) & 3) * 85); break;
            case FT_PIXEL_MODE_GRAY4: value = static_cast<std::uint8_t>(((row[x >> 1] >> (4 - 4 * (x & 1))) & 15) * 17); break;
            // Colour pixels count by their alpha, the fourth byte.
            case FT_PIXEL_MODE_BGRA: value = row[x * 4 + 3]; break;
            default: return std::nullopt;
            }
            // A strike may hold greys even when none were asked for; any touched pixel then
            // becomes full ink.
            if (!antiAliased && value) value = 255;
            glyph.coverage[static_cast<std::size_t>(y) * glyph.width + x] = value;
        }
    }
    return glyph;
}

}  // namespace plugin::builder
