#pragma once
// The two text steps every reader of settings, mail headers and page attributes needs, once:
// blanks cut from both ends and letters folded to lower case, byte by byte.
#include <string>
#include <string_view>

namespace common {

// The text without the blanks (spaces, tabs, line breaks) at its ends; a view into the same text.
std::string_view trimBlanks(std::string_view text);

// A copy with the letters A-Z as a-z; every other byte as it was.
std::string lowerAscii(std::string_view text);

}  // namespace common
