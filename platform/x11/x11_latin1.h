/*
 * Converts text between Latin-1 and UTF-8 one character at a time; each Latin-1 byte has a UTF-8
 * form, so only the way back can lose characters.
 */
#pragma once
// X's STRING type is Latin-1; the layer speaks UTF-8.
#include <string>
#include <string_view>

namespace platform::x11 {

inline std::string latin1ToUtf8(std::string_view text) {
    std::string out;
    for (unsigned char c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            // 0xE9 becomes 0xC3 0xA9: the top two bits go into the lead byte, the low six into the
            // second.
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Characters beyond Latin-1 become '?'.
inline std::string utf8ToLatin1(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // A stray continuation byte or an invalid lead counts as length 1, so the loop still
        // advances and one '?' comes out.
        std::size_t length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        if (length == 2 && i + 1 < text.size()) {
            unsigned code = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3Fu);
            out += code < 0x100 ? static_cast<char>(code) : '?';
        } else {
            out += length == 1 && c < 0x80 ? static_cast<char>(c) : '?';
        }
        i += length;
    }
    return out;
}

}  // namespace platform::x11
