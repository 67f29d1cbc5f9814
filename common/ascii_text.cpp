/*
 * Stateless helpers that go through text byte by byte. percentDecoded builds on hexByteAt, which
 * builds on hexDigitValue, and a bad digit travels up as -1, then as nullopt, and ends as a "%"
 * copied unchanged.
 */
#include "common/ascii_text.h"

#include <cctype>

namespace common {

std::string_view trimBlanks(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

std::string lowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

int hexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<char> hexByteAt(std::string_view text, std::size_t at) {
    if (at + 1 >= text.size()) return std::nullopt;
    const int high = hexDigitValue(text[at]), low = hexDigitValue(text[at + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    // For "41" this is 4 * 16 + 1 = 65, the letter A.
    return static_cast<char>(high * 16 + low);
}

std::string percentDecoded(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::optional<char> escaped;
        if (text[i] == '%' && (escaped = hexByteAt(text, i + 1))) {
            out += *escaped;
            // With the loop's own step this passes all three characters of the escape. Decoded
            // bytes are not looked at again, so "%2541" gives "%41".
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace common
