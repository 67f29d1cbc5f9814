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
