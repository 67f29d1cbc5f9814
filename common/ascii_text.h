#pragma once
// The small text steps the readers of settings, mail, pages and dictionaries share, once: blanks
// cut from both ends, letters folded to lower case, byte by byte, and hexadecimal digits read.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace common {

// The text without the blanks (spaces, tabs, line breaks) at its ends; a view into the same text.
std::string_view trimBlanks(std::string_view text);

// A copy with the letters A-Z as a-z; every other byte as it was.
std::string lowerAscii(std::string_view text);

// The value of a hexadecimal digit (0-9, a-f, A-F); -1 for any other byte.
int hexDigitValue(char c);

// The byte written as two hexadecimal digits at text[at] and text[at + 1], as in the "%41" of an
// address and the "=41" of a mail; nothing when either is missing or no digit.
std::optional<char> hexByteAt(std::string_view text, std::size_t at);

// The text with each "%XX" escape of an address replaced by its byte; a "%" without two
// hexadecimal digits after it stays as it is.
std::string percentDecoded(std::string_view text);

}  // namespace common
