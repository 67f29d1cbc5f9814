/*
 * Produces lists of characters, each a code page 936 string of one or two bytes, from fixed code
 * ranges, from set names or from a user's text. The two functions that take user input drop
 * repeats and keep the first appearance, so the order of the parts decides the order of the
 * result. codePointOf goes the other way, from one such character to its Unicode number.
 */
#include "console/plugin/builder/character_set.h"

#include <set>

#include "console/plugin/glyph_dictionary.h"
#include "console/plugin/glyph_encoding.h"

namespace plugin::builder {
namespace {

// Appends to out the assigned cells of the rows firstLead to lastLead. A row has 94 cells, trail
// bytes 0xA1 to 0xFE: leads 0xB0 to 0xD7 are 40 rows or 3,760 cells, of which the 5 unassigned
// ones at the end drop out, leaving 3,755. Four bytes of UTF-32 mean exactly one code point.
void addRows(std::vector<std::string>& out, int firstLead, int lastLead) {
    EncodingConverter toUtf32("UTF-32LE", "CP936");
    for (int lead = firstLead; lead <= lastLead; ++lead)
        for (int trail = 0xA1; trail <= 0xFE; ++trail) {
            const std::string character{static_cast<char>(lead), static_cast<char>(trail)};
            // Unassigned cells of a row (the end of row 55, gaps in the symbol rows) do not convert.
            if (auto converted = toUtf32.convert(character); converted && converted->size() == 4)
                out.push_back(character);
        }
}

}  // namespace

std::vector<std::string> charactersOf(CharacterRange range) {
    std::vector<std::string> out;
    switch (range) {
    case CharacterRange::Gb2312Level1: addRows(out, 0xB0, 0xD7); break;
    case CharacterRange::Gb2312Level2: addRows(out, 0xD8, 0xF7); break;
    case CharacterRange::Punctuation:
        addRows(out, 0xA1, 0xA1);
        addRows(out, 0xA3, 0xA3);
        break;
    case CharacterRange::Ascii:
        for (char c = 0x21; c < 0x7F; ++c) out.emplace_back(1, c);
        break;
    }
    return out;
}

std::vector<std::string> defaultCharacterSet() {
    std::vector<std::string> out;
    for (CharacterRange range : {CharacterRange::Gb2312Level1, CharacterRange::Punctuation, CharacterRange::Ascii,
                                 CharacterRange::Gb2312Level2}) {
        auto part = charactersOf(range);
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

std::optional<std::vector<std::string>> characterSetByNames(std::string_view names, std::string* error) {
    std::vector<std::string> out;
    std::set<std::string> seen;
    std::size_t start = 0;
    // With <= an empty name is still looked at and refused: "ascii," has size 6 and start reaches
    // 6, giving "". Plain "ascii" has size 5, so start at 6 ends the loop.
    while (start <= names.size()) {
        std::size_t end = names.find(',', start);
        if (end == std::string_view::npos) end = names.size();
        const std::string_view name = names.substr(start, end - start);
        std::vector<std::string> part;
        if (name == "default") part = defaultCharacterSet();
        else if (name == "gb2312-1") part = charactersOf(CharacterRange::Gb2312Level1);
        else if (name == "gb2312-2") part = charactersOf(CharacterRange::Gb2312Level2);
        else if (name == "ascii") part = charactersOf(CharacterRange::Ascii);
        else if (name == "punctuation") part = charactersOf(CharacterRange::Punctuation);
        else {
            if (error) *error = "unknown character set \"" + std::string(name) +
                                "\" (default, gb2312-1, gb2312-2, ascii, punctuation)";
            return std::nullopt;
        }
        // Sets may overlap: "default,ascii" adds nothing for its second name. insert copies the
        // string, so moving it afterwards is fine.
        for (auto& c : part)
            if (seen.insert(c).second) out.push_back(std::move(c));
        start = end + 1;
    }
    return out;
}

std::optional<std::vector<std::string>> characterSetFromText(std::string_view utf8, std::string* error) {
    EncodingConverter toCp936("CP936", "UTF-8");
    auto converted = toCp936.convert(utf8);
    if (!converted) {
        if (error) *error = "the characters are not UTF-8 text that code page 936 can hold";
        return std::nullopt;
    }
    auto characters = splitCp936(*converted);
    if (!characters) {
        if (error) *error = "the characters are cut off";
        return std::nullopt;
    }
    std::vector<std::string> out;
    std::set<std::string> seen;
    for (auto& c : *characters) {
        // Only these four are dropped; a full-width space is a different character and stays.
        if (c == " " || c == "\n" || c == "\r" || c == "\t") continue;
        if (seen.insert(c).second) out.push_back(std::move(c));
    }
    return out;
}

std::optional<char32_t> codePointOf(std::string_view cp936Character) {
    if (!isOneCp936Character(cp936Character)) return std::nullopt;
    EncodingConverter toUtf32("UTF-32LE", "CP936");
    auto converted = toUtf32.convert(cp936Character);
    if (!converted || converted->size() != 4) return std::nullopt;
    const auto* b = reinterpret_cast<const unsigned char*>(converted->data());
    // The bytes come lowest first: 4A 55 00 00 gives 0x554A. The cast keeps the shift by 24 out of
    // the sign bit of an int.
    return static_cast<char32_t>(b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<unsigned>(b[3]) << 24));
}

}  // namespace plugin::builder
