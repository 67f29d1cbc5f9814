#pragma once
// Which pixels of a screen area are text. A description is either text colours, "RRGGBB-DRDGDB"
// (a colour and the deviation allowed in each channel, hexadecimal) joined by "|", where a pixel
// is text when it lies within any of them; or background colours, "b@RRGGBB-DRDGDB" joined by
// "|", where a pixel is text when it lies outside all of them. "-DRDGDB" may be left out for a
// deviation of 0. Anything else (mixed kinds, bad digits, empty parts) is refused.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace plugin {

class ColourDescription {
public:
    static constexpr int kMaxColours = 32;

    // nullopt for a description that does not follow the form above; *error says why.
    static std::optional<ColourDescription> parse(std::string_view text, std::string* error = nullptr);

    // pixel: common::Picture's 0x00BBGGRR.
    bool isText(std::uint32_t pixel) const {
        const int r = static_cast<int>(pixel & 0xFF);
        const int g = static_cast<int>((pixel >> 8) & 0xFF);
        const int b = static_cast<int>((pixel >> 16) & 0xFF);
        bool within = false;
        for (int i = 0; i < count_ && !within; ++i) {
            const Range& c = colours_[i];
            within = std::abs(r - c.r) <= c.dr && std::abs(g - c.g) <= c.dg && std::abs(b - c.b) <= c.db;
        }
        return background_ ? !within : within;
    }

    bool isBackground() const { return background_; }

private:
    struct Range {
        int r = 0, g = 0, b = 0, dr = 0, dg = 0, db = 0;
    };
    std::array<Range, kMaxColours> colours_{};
    int count_ = 0;
    bool background_ = false;
};

}  // namespace plugin
