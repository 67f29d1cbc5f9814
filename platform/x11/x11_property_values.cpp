#include "x11/x11_property_values.h"

#include <climits>
#include <cstring>

#include "x11/x11_latin1.h"

namespace platform::x11 {
namespace {

// The items' bytes when the length holds a whole number of items of the format.
bool wholeItems(int format, std::string_view bytes) {
    const std::size_t size = itemSize(format);
    return size != 0 && bytes.size() % size == 0;
}

void appendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

constexpr char32_t kReplacement = 0xFFFD;

// The character at bytes[at] and its length; the length is 0 when no whole, shortest-form
// character of Unicode starts there.
std::pair<char32_t, std::size_t> characterAt(std::string_view bytes, std::size_t at) {
    const auto lead = static_cast<unsigned char>(bytes[at]);
    std::size_t length = 0;
    char32_t code = 0, least = 0;
    if (lead < 0x80) return {lead, 1};
    if ((lead & 0xE0) == 0xC0) {
        length = 2, code = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, code = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, code = lead & 0x07, least = 0x10000;
    } else {
        return {0, 0};
    }
    if (bytes.size() - at < length) return {0, 0};
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(bytes[at + i]);
        if ((next & 0xC0) != 0x80) return {0, 0};
        code = (code << 6) | (next & 0x3F);
    }
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return {0, 0};
    return {code, length};
}

}  // namespace

std::size_t itemSize(int format) {
    switch (format) {
        case 8: return 1;
        case 16: return sizeof(short);
        case 32: return sizeof(long);
        default: return 0;
    }
}

std::vector<long> longItemsOf(int format, std::string_view bytes) {
    std::vector<long> items;
    if (format != 32 || !wholeItems(format, bytes)) return items;
    items.resize(bytes.size() / sizeof(long));
    if (!items.empty()) std::memcpy(items.data(), bytes.data(), items.size() * sizeof(long));
    return items;
}

std::uint32_t processIdOf(const std::vector<long>& items) {
    if (items.empty() || items.front() < 1 || items.front() > INT_MAX) return 0;
    return static_cast<std::uint32_t>(items.front());
}

std::string validUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t at = 0; at < bytes.size();) {
        const auto [code, length] = characterAt(bytes, at);
        if (length == 0) {
            appendUtf8(out, kReplacement);
            ++at;
            continue;
        }
        if (code != 0) out.append(bytes.substr(at, length));
        at += length;
    }
    return out;
}

std::optional<std::string> textOf(TextEncoding encoding, int format, std::string_view bytes) {
    if (format != 8) return std::nullopt;
    if (encoding == TextEncoding::Utf8) return validUtf8(bytes);
    std::string latin1;
    latin1.reserve(bytes.size());
    for (char c : bytes)
        if (c != '\0') latin1 += c;
    return latin1ToUtf8(latin1);
}

std::optional<ClassHint> classHintOf(int format, std::string_view bytes) {
    if (format != 8) return std::nullopt;
    ClassHint hint;
    const std::size_t end = bytes.find('\0');
    hint.instance = std::string(bytes.substr(0, end));
    if (end != std::string_view::npos) {
        const std::string_view rest = bytes.substr(end + 1);
        hint.className = std::string(rest.substr(0, rest.find('\0')));
    }
    return hint;
}

}  // namespace platform::x11
