#pragma once
// The font face a browser draws a page's family with: fontconfig's match for the family at a
// pixel size, with the rendering settings fontconfig gives the browser for it (anti-aliasing,
// hinting, embedded bitmaps). Any thread (fontconfig's default configuration is loaded once,
// under fontconfig's own lock).
#include <optional>
#include <string>

#include "console/plugin/builder/font_face.h"

namespace plugin::builder {

struct MatchedFont {
    std::string file;
    int faceIndex = 0;
    std::string family;  // the matched face's family, which may differ from the one asked for
    bool antiAliased = true;
    Hinting hinting = Hinting::Slight;
    bool embeddedBitmaps = true;  // the face's own bitmaps of this size are drawn where it has them
};

// nullopt with *error when fontconfig cannot load its configuration or matches no file.
std::optional<MatchedFont> matchFont(const std::string& family, int pixelSize, std::string* error = nullptr);

}  // namespace plugin::builder
