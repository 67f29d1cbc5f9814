#pragma once
// The system's texts are code page 936 byte strings wherever lengths, positions or byte rules
// matter; the desktop and Qt speak UTF-8. These convert at that boundary, and carry the
// occurrence rule.
#include <string>
#include <string_view>

namespace common {

// By value: an ASCII text, the same bytes in both encodings, is handed back without a copy.
std::string utf8ToCp936(std::string utf8);
// Any two encodings iconv knows; what does not convert becomes '?'. Throws common::Error for an
// encoding iconv does not know.
std::string convertEncoding(std::string_view text, const char* to, const char* from);
std::string cp936ToUtf8(std::string_view cp936);

// Where `wanted` first occurs in `searched`, byte-wise and case-sensitively, trying only the
// starts of characters (a byte of 0x80 or more begins a two-byte character): the 1-based byte
// position, or 0 when it does not occur. An empty `wanted` occurs at 1 in every non-empty
// `searched` and in no empty one. A null text is passed as the empty text.
int findOccurrence(std::string_view searched, std::string_view wanted);
inline bool occursIn(std::string_view searched, std::string_view wanted) {
    return findOccurrence(searched, wanted) != 0;
}

}  // namespace common
