/*
 * Draws and measures lines of text from glyph pictures rendered once and then cached. Measuring
 * and drawing split the text and advance the pen alike, so drawing at x returns x plus the
 * measured width. Both are const but fill the shared cache, which has no lock.
 */
#include "console/plugin/builder/line_renderer.h"

#include "console/plugin/builder/character_set.h"
#include "console/plugin/glyph_encoding.h"

namespace plugin::builder {

LineRenderer::LineRenderer(FontFace face, bool antiAliased) : face_(std::move(face)), antiAliased_(antiAliased) {}

std::optional<LineRenderer> LineRenderer::openDefault(std::string* error) {
    auto face = FontFace::openFamily(kDefaultFontFile, kDefaultFontFamily, error);
    if (!face || !face->setPixelSize(kDefaultPixelSize, error)) return std::nullopt;
    return LineRenderer(std::move(*face), false);
}

const RenderedGlyph* LineRenderer::glyph(std::string_view cp936Character) const {
    auto it = cache_.find(cp936Character);
    if (it == cache_.end()) {
        // A character that has no code point or fails to render is cached as nullopt too, so it is
        // not tried again.
        std::optional<RenderedGlyph> rendered;
        if (auto codePoint = codePointOf(cp936Character)) rendered = face_.render(*codePoint, antiAliased_);
        it = cache_.emplace(std::string(cp936Character), std::move(rendered)).first;
    }
    // The pointer stays valid while later characters are cached, since std::map does not move its
    // nodes.
    return it->second ? &*it->second : nullptr;
}

int LineRenderer::measure(std::string_view cp936) const {
    int pen = 0;
    // Text that cannot be split measures 0, and draw then returns x unchanged.
    if (auto characters = splitCp936(cp936))
        for (const auto& c : *characters)
            if (const RenderedGlyph* g = glyph(c)) pen += g->advance;
    return pen;
}

int LineRenderer::draw(common::Picture& picture, int x, int top, std::string_view cp936, common::Colour colour) const {
    auto characters = splitCp936(cp936);
    if (!characters) return x;
    const unsigned fr = colour & 0xFF, fg = (colour >> 8) & 0xFF, fb = (colour >> 16) & 0xFF;
    int pen = x;
    const int baseline = top + face_.ascent();
    for (const auto& c : *characters) {
        const RenderedGlyph* g = glyph(c);
        if (!g) continue;
        for (int row = 0; row < g->rows; ++row) {
            // With the line's top at 0, ascent 10 and a glyph top of 9, the glyph's first row
            // lands on row 1.
            const int py = baseline - g->top + row;
            for (int column = 0; column < g->width; ++column) {
                const int px = pen + g->left + column;
                const unsigned a = g->coverage[static_cast<std::size_t>(row) * g->width + column];
                if (a == 0 || !picture.contains(px, py)) continue;
                const common::Colour below = picture.pixel(px, py);
                // Adding 127 rounds the division to the nearest level; coverage 255 gives the new
                // colour exactly, and coverage 128 of 255 over 0 gives 128.
                auto mix = [a](unsigned under, unsigned over) { return (under * (255 - a) + over * a + 127) / 255; };
                picture.setPixel(px, py, mix(below & 0xFF, fr) | (mix((below >> 8) & 0xFF, fg) << 8) |
                                             (mix((below >> 16) & 0xFF, fb) << 16));
            }
        }
        pen += g->advance;
    }
    return pen;
}

}  // namespace plugin::builder
