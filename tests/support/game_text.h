#pragma once
// The test game's question line: text drawn with a font face at a pixel size without
// anti-aliasing (the face's built-in bitmaps where it has them at that size), as the game shows
// its question. The default face is the one the console's default dictionary is built from.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "common/picture.h"

namespace testgame {

inline constexpr const char* kDefaultFontFile = "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc";
inline constexpr int kDefaultFaceIndex = 2;  // "WenQuanYi Zen Hei Sharp"
inline constexpr int kDefaultPixelSize = 12;

class TextFace {
public:
    // Nothing, with the reason in *error, when the file or the face cannot be opened.
    static std::unique_ptr<TextFace> open(const std::string& fontFile, int faceIndex, int pixelSize,
                                          std::string* error = nullptr);
    ~TextFace();
    TextFace(const TextFace&) = delete;
    TextFace& operator=(const TextFace&) = delete;

    // Height of a line: the face's ascent plus descent at this size.
    int lineHeight() const;
    // Draws UTF-8 text from x with the line's top at top (the baseline one ascent below), each
    // character advancing by the face's advance; pixels outside the picture are dropped.
    // Returns the x after the last character.
    int draw(common::Picture& picture, int x, int top, std::string_view utf8, common::Colour colour) const;

private:
    struct Library;
    TextFace() = default;
    std::unique_ptr<Library> library_;
};

}  // namespace testgame
