#pragma once
// The characters a dictionary is built for, as code page 936 characters.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plugin::builder {

enum class CharacterRange {
    Gb2312Level1,   // the 3,755 common hanzi, rows 16-55
    Gb2312Level2,   // the 3,008 less common hanzi, rows 56-87
    Ascii,          // the printable ASCII characters but the space
    Punctuation,    // GB2312 rows 1 and 3: the full-width punctuation and forms ("：", "，" …)
};

std::vector<std::string> charactersOf(CharacterRange range);

// The default set in the order the builder keeps them where two draw alike: level 1 hanzi,
// full-width punctuation, ASCII, level 2 hanzi.
std::vector<std::string> defaultCharacterSet();

// Names joined by ",": "gb2312-1", "gb2312-2", "ascii", "punctuation", or "default".
std::optional<std::vector<std::string>> characterSetByNames(std::string_view names, std::string* error = nullptr);

// Every character of a UTF-8 text but spaces and line ends, each once, in order of first
// appearance. nullopt with *error when the text is not UTF-8 or has characters outside code
// page 936.
std::optional<std::vector<std::string>> characterSetFromText(std::string_view utf8, std::string* error = nullptr);

// The Unicode code point of one code page 936 character; nullopt when it has none.
std::optional<char32_t> codePointOf(std::string_view cp936Character);

}  // namespace plugin::builder
