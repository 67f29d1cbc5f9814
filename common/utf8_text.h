#pragma once
// UTF-8 read character by character, as the desktop's titles and the settings file's values come:
// either may hold bytes that are no text, which must neither garble a line nor pass as text.
#include <cstddef>
#include <string>
#include <string_view>

namespace common {

// One character of UTF-8 text: its code and the bytes it takes; length 0 when no whole,
// shortest-form character of at most U+10FFFF (and no surrogate) starts there.
struct Utf8Character {
    char32_t code = 0;
    std::size_t length = 0;
};

// The character that starts at bytes[at] (at < bytes.size()).
Utf8Character utf8CharacterAt(std::string_view bytes, std::size_t at);

// The character's UTF-8 bytes added to out (code at most U+10FFFF).
void appendUtf8(std::string& out, char32_t code);

// The text as valid UTF-8: every byte that starts no whole, shortest-form character of at most
// U+10FFFF (and no surrogate) is replaced by U+FFFD; NULs are left out.
std::string validUtf8(std::string_view bytes);

}  // namespace common
