// The dictionary file, "kestDMtext.txt", is plain text:
//
//   kestDMtext 1
//   # a comment line; blank lines are skipped too
//   题 11 12 000 7FE 402 ...
//
// The first line names the format and its version. Then one glyph a line, its fields separated
// by single spaces: the character, its width and height in pixels (1 to 64 each), and its rows
// from the top, each as ceil(width/4) hexadecimal digits with the leftmost pixel in the highest
// bit and the unused low bits zero. The character is written in UTF-8, or as "\" and the
// hexadecimal code page 936 bytes (e.g. "\5C" for a backslash) when it is "\", "#", a space or
// control byte, or has no UTF-8 form.
#include "console/plugin/glyph_dictionary.h"

#include <cerrno>
#include <charconv>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "common/ascii_text.h"
#include "common/regular_file.h"
#include "common/replace_file.h"
#include "console/plugin/glyph_encoding.h"
#include "console/plugin/glyph_index.h"

namespace plugin {
namespace {

// The whole line is compared, so a file with another version number is refused.
constexpr std::string_view kHeader = "kestDMtext 1";

using Converter = EncodingConverter;

const char kHexDigits[] = "0123456789ABCDEF";

// Every space ends a field, so two spaces in a row give an empty field between them and a trailing
// space gives an empty last one. In a glyph line these make the number or length of the rows
// wrong, and parse refuses the line.
std::vector<std::string_view> splitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (start <= line.size()) {
        std::size_t end = line.find(' ', start);
        if (end == std::string_view::npos) end = line.size();
        fields.push_back(line.substr(start, end - start));
        start = end + 1;
    }
    return fields;
}

// The whole field must be the number: "12x" fails because from_chars stops before its end. A false
// answer may still have changed value, so the caller must drop the glyph.
bool parseSide(std::string_view field, int& value) {
    if (field.empty() || field.size() > 3) return false;
    auto [ptr, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
    return ec == std::errc() && ptr == field.data() + field.size() && value >= 1 && value <= kMaxGlyphSide;
}

// Why the glyph is not one the dictionary can hold, or "" when it is.
std::string glyphProblem(const Glyph& glyph) {
    if (!isOneCp936Character(glyph.text)) return "the character is not one code page 936 character";
    // The sides are checked before they are multiplied, so no negative side reaches the size_t
    // product below.
    if (glyph.width < 1 || glyph.height < 1 || glyph.width > kMaxGlyphSide || glyph.height > kMaxGlyphSide)
        return "the size is outside 1 to " + std::to_string(kMaxGlyphSide) + " pixels";
    if (glyph.ink.size() != static_cast<std::size_t>(glyph.width) * glyph.height)
        return "the pixels do not fill the size";
    return {};
}

// Expects a text that isOneCp936Character accepts, since it reads the first byte unasked. A space
// would split the field and a leading '#' would make the line a comment, so they go out as "\20"
// and "\23".
std::string characterField(const std::string& text, Converter& toUtf8) {
    const auto lead = static_cast<unsigned char>(text[0]);
    if (text.size() == 1 && lead > 0x20 && lead < 0x7F && lead != '\\' && lead != '#') return text;
    if (text.size() == 2) {
        if (auto utf8 = toUtf8.convert(text); utf8 && !utf8->empty()) return *utf8;
    }
    std::string field = "\\";
    for (unsigned char c : text) {
        field += kHexDigits[c >> 4];
        field += kHexDigits[c & 15];
    }
    return field;
}

}  // namespace

// Only byte ranges are tested, so a pair that passes need not have a UTF-8 form. The casts matter
// where char is signed: there a lead byte such as 0x81 would compare as negative.
bool isOneCp936Character(std::string_view text) {
    if (text.size() == 1) return static_cast<unsigned char>(text[0]) < 0x80;
    if (text.size() != 2) return false;
    const auto lead = static_cast<unsigned char>(text[0]);
    const auto trail = static_cast<unsigned char>(text[1]);
    return lead >= 0x81 && lead <= 0xFE && trail >= 0x40 && trail <= 0xFE && trail != 0x7F;
}

GlyphDictionary::GlyphDictionary() : cache_(std::make_shared<detail::GlyphIndexCache>()) {}

GlyphDictionary::GlyphDictionary(GlyphDictionary&& other)
    : glyphs_(std::move(other.glyphs_)), cache_(std::move(other.cache_)) {
    // Moving leaves the other's cache pointer null, and indexCache dereferences it without a
    // check, so the emptied dictionary gets a new cache.
    other.glyphs_.clear();
    other.cache_ = std::make_shared<detail::GlyphIndexCache>();
}

GlyphDictionary& GlyphDictionary::operator=(GlyphDictionary&& other) {
    // Without this test, assigning a dictionary to itself would end in the clear below and lose
    // its glyphs.
    if (this != &other) {
        glyphs_ = std::move(other.glyphs_);
        cache_ = std::move(other.cache_);
        other.glyphs_.clear();
        other.cache_ = std::make_shared<detail::GlyphIndexCache>();
    }
    return *this;
}

void GlyphDictionary::add(Glyph glyph) {
    if (std::string problem = glyphProblem(glyph); !problem.empty()) throw std::invalid_argument(problem);
    if (glyphs_.size() >= kMaxGlyphs) throw std::invalid_argument("the dictionary is full");
    // Any non-zero value becomes 1, because contains and the glyph comparison look at the raw
    // values: ink given as 255 would otherwise differ from the same shape read from a file.
    for (auto& v : glyph.ink) v = v ? 1 : 0;
    glyphs_.push_back(std::move(glyph));
    // A new cache is made instead of emptying the old one, since copies of this dictionary may
    // share that one and still hold the glyphs it was built from.
    cache_ = std::make_shared<detail::GlyphIndexCache>();
}

// The width plays no part in the match, so a narrower or wider drawing replaces the old one. Only
// the first match is replaced; later duplicates stay. Replacing works in a full dictionary too,
// and a refused glyph throws before anything has changed.
bool GlyphDictionary::put(Glyph glyph) {
    for (Glyph& g : glyphs_) {
        if (g.text != glyph.text || g.height != glyph.height) continue;
        if (std::string problem = glyphProblem(glyph); !problem.empty()) throw std::invalid_argument(problem);
        for (auto& v : glyph.ink) v = v ? 1 : 0;
        g = std::move(glyph);
        cache_ = std::make_shared<detail::GlyphIndexCache>();
        return true;
    }
    add(std::move(glyph));
    return false;
}

// The pixels are compared as given, while add and put store 0 and 1; a glyph whose ink uses other
// non-zero values is therefore not found.
bool GlyphDictionary::contains(const Glyph& glyph) const {
    for (const Glyph& g : glyphs_)
        if (g.text == glyph.text && g.width == glyph.width && g.height == glyph.height && g.ink == glyph.ink)
            return true;
    return false;
}

std::optional<GlyphDictionary> GlyphDictionary::parse(std::string_view text, std::string* error) {
    auto fail = [error](std::size_t lineNumber, const std::string& why) -> std::optional<GlyphDictionary> {
        if (error) *error = "glyph dictionary line " + std::to_string(lineNumber) + ": " + why;
        return std::nullopt;
    };
    if (text.size() > kMaxDictionaryBytes) return fail(0, "the file is larger than the dictionary limit");
    // The target encoding comes first and the source second, the reverse of the converter in
    // serialise.
    Converter toCp936("CP936", "UTF-8");
    if (!toCp936.ok()) return fail(0, "no code page 936 conversion on this system");

    GlyphDictionary dictionary;
    std::size_t lineNumber = 0;
    std::size_t pos = 0;
    bool headerSeen = false;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        // Steps over the newline. A last line without one ends at text.size(), so pos passes the
        // end and the loop stops.
        pos = end + 1;
        ++lineNumber;
        // Accepts files with Windows line ends, whose carriage return would otherwise spoil the
        // header or the last row.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!headerSeen) {
            if (line != kHeader) return fail(lineNumber, "not a glyph dictionary (the first line is not \"kestDMtext 1\")");
            headerSeen = true;
            continue;
        }
        // Only the first byte is looked at, so a glyph for '#' itself must be written "\23".
        if (line.empty() || line[0] == '#') continue;

        const auto fields = splitFields(line);
        if (fields.size() < 4) return fail(lineNumber, "a glyph needs its character, width, height and rows");
        Glyph glyph;
        const std::string_view charField = fields[0];
        // A lone "\" has no digits after it and goes through the converter like any other
        // character.
        if (charField.size() >= 2 && charField[0] == '\\') {
            const std::string_view hex = charField.substr(1);
            // An even length guarantees that each step of two below finds both digits of its byte.
            if (hex.size() % 2 != 0) return fail(lineNumber, "the character's hexadecimal bytes are cut off");
            for (std::size_t i = 0; i < hex.size(); i += 2) {
                const std::optional<char> byte = common::hexByteAt(hex, i);
                if (!byte) return fail(lineNumber, "the character's bytes are not hexadecimal");
                glyph.text += *byte;
            }
        } else {
            auto converted = toCp936.convert(charField);
            if (!converted) return fail(lineNumber, "the character has no code page 936 form");
            glyph.text = std::move(*converted);
        }
        if (!isOneCp936Character(glyph.text)) return fail(lineNumber, "the first field is not one character");
        if (!parseSide(fields[1], glyph.width) || !parseSide(fields[2], glyph.height))
            return fail(lineNumber, "the size is not two numbers from 1 to " + std::to_string(kMaxGlyphSide));
        // This count is what lets the row loop index the fields without a check of its own: a
        // height of 12 needs exactly 15 fields.
        if (fields.size() != 3 + static_cast<std::size_t>(glyph.height))
            return fail(lineNumber, "expected " + std::to_string(glyph.height) + " rows, found " +
                                        std::to_string(fields.size() - 3));
        if (dictionary.glyphs_.size() >= kMaxGlyphs)
            return fail(lineNumber, "more than " + std::to_string(kMaxGlyphs) + " glyphs");

        // Rounds up to whole digits: a width of 11 takes 3 digits, or 12 bits, of which the last
        // must be zero.
        const int digits = (glyph.width + 3) / 4;
        glyph.ink.assign(static_cast<std::size_t>(glyph.width) * glyph.height, 0);
        for (int y = 0; y < glyph.height; ++y) {
            const std::string_view row = fields[3 + y];
            if (static_cast<int>(row.size()) != digits)
                return fail(lineNumber, "row " + std::to_string(y + 1) + " is not " + std::to_string(digits) +
                                            " hexadecimal digits");
            for (int d = 0; d < digits; ++d) {
                const int v = common::hexDigitValue(row[d]);
                if (v < 0) return fail(lineNumber, "row " + std::to_string(y + 1) + " is not hexadecimal");
                // The highest bit is the leftmost pixel. At width 11 the row "7FE" is 0111 1111
                // 1110: column 0 is blank, columns 1 to 10 are ink, and the last bit lies beyond
                // the width.
                for (int b = 0; b < 4; ++b) {
                    const int x = d * 4 + b;
                    const bool set = (v >> (3 - b)) & 1;
                    if (x >= glyph.width) {
                        if (set) return fail(lineNumber, "row " + std::to_string(y + 1) + " has pixels beyond the width");
                    } else {
                        glyph.ink[static_cast<std::size_t>(y) * glyph.width + x] = set ? 1 : 0;
                    }
                }
            }
        }
        // Stored without add, since the same checks have been made above and no index has been
        // built yet that could be out of date. Repeated characters are kept, in file order.
        dictionary.glyphs_.push_back(std::move(glyph));
    }
    // Reached only for a text of no bytes; any first line either is the header or has already
    // failed.
    if (!headerSeen) return fail(1, "the file is empty");
    return dictionary;
}

std::optional<GlyphDictionary> GlyphDictionary::load(const std::string& path, std::string* error) {
    const common::RegularFileRead file = common::readRegularFile(path, kMaxDictionaryBytes);
    if (file.failure == common::RegularFileRead::Failure::TooLarge) {
        if (error) *error = "the glyph dictionary " + path + " is larger than the dictionary limit";
        return std::nullopt;
    }
    if (!file.ok()) {
        if (error) *error = "cannot open the glyph dictionary " + file.why;
        return std::nullopt;
    }
    const std::string& bytes = file.bytes;
    std::string why;
    auto dictionary = parse(bytes, &why);
    if (!dictionary && error) *error = path + ": " + why;
    return dictionary;
}

// Writes what parse reads, glyphs in their stored order, so loading the result gives the same
// order back.
std::string GlyphDictionary::serialise() const {
    Converter toUtf8("UTF-8", "CP936");
    std::string out;
    out.reserve(64 + glyphs_.size() * 64);
    out += kHeader;
    out += '\n';
    for (const Glyph& glyph : glyphs_) {
        out += characterField(glyph.text, toUtf8);
        out += ' ';
        out += std::to_string(glyph.width);
        out += ' ';
        out += std::to_string(glyph.height);
        const int digits = (glyph.width + 3) / 4;
        for (int y = 0; y < glyph.height; ++y) {
            out += ' ';
            for (int d = 0; d < digits; ++d) {
                int v = 0;
                for (int b = 0; b < 4; ++b) {
                    const int x = d * 4 + b;
                    // 8 >> b mirrors the 3 - b shift in parse. Columns past the width stay zero,
                    // as parse demands: at width 5 the second digit is 8 or 0.
                    if (x < glyph.width && glyph.inkAt(x, y)) v |= 8 >> b;
                }
                out += kHexDigits[v];
            }
        }
        out += '\n';
    }
    return out;
}

bool GlyphDictionary::save(const std::string& path, std::string* error) const {
    // The full text is built in memory first and handed over in one call.
    if (common::replaceFile(path, serialise(), common::FileAccess::Shared)) return true;
    if (error) *error = "cannot write the glyph dictionary " + path;
    return false;
}

}  // namespace plugin
