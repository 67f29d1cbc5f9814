// The glyph dictionary reader and colour descriptions: the first line is a colour description,
// the rest a dictionary file. What is read is written back and read again unchanged, and a small
// picture is read with it.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "console/plugin/text_recogniser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t lineEnd = input.find('\n');
    if (lineEnd == std::string_view::npos) return 0;
    const auto colours = plugin::ColourDescription::parse(input.substr(0, lineEnd));
    const auto dictionary = plugin::GlyphDictionary::parse(input.substr(lineEnd + 1));
    if (!dictionary) return 0;
    const std::string written = dictionary->serialise();
    const auto again = plugin::GlyphDictionary::parse(written);
    if (!again || again->glyphs() != dictionary->glyphs()) __builtin_trap();
    if (colours) {
        common::Picture area(24, 12);
        for (int x = 2; x < 20; x += 3)
            for (int y = 2; y < 10; ++y) area.setPixel(x, y, common::kBlack);
        (void)plugin::recogniseText(area, *colours, *dictionary, 1.0);
        (void)plugin::recogniseText(area, *colours, *dictionary, 0.8);
    }
    return 0;
}
