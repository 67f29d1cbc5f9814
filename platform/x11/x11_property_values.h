#pragma once
// What a window's property holds, decoded from its bytes as Xlib hands them: no server is
// asked, so the decoding of what any program on the desktop may set (titles, class names,
// process ids, lists of atoms and windows) is tried on any bytes (fuzz/x11_properties_fuzz.cpp).
//
// A value is its format (8, 16 or 32) and its bytes; the number of items is the bytes' length
// over the size of one item as Xlib hands it (a long for format 32). A length that is not a whole
// number of items, or a format that does not fit, is no value.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/utf8_text.h"

namespace platform::x11 {

// The size of one item of the format as Xlib hands it; 0 for a format that is none of 8, 16, 32.
std::size_t itemSize(int format);

// The items of a 32-bit value (atoms, windows, cardinals); empty for any other.
std::vector<long> longItemsOf(int format, std::string_view bytes);

// The process id of _NET_WM_PID's items: the first, when it can be a process id (1 to INT_MAX);
// 0 otherwise.
std::uint32_t processIdOf(const std::vector<long>& items);

// How a text property's type says it is written.
enum class TextEncoding { Utf8, Latin1 };

// The text of an 8-bit text value, as UTF-8: UTF8_STRING with what is not UTF-8 replaced by
// U+FFFD, STRING as Latin-1. The NULs that separate the items of a text list are left out, so
// the items follow each other as Xlib's own conversion hands them. Nothing for another format.
std::optional<std::string> textOf(TextEncoding encoding, int format, std::string_view bytes);

// The text as valid UTF-8 (U+FFFD for what is none, NULs left out), shared with the settings'
// readers.
using common::validUtf8;

// WM_CLASS: the program's instance name, then its class name, each ended by a NUL.
struct ClassHint {
    std::string instance;
    std::string className;
};

// The class hint of an 8-bit STRING value: the instance up to the first NUL, the class after it
// up to the next NUL or the end ("" when there is no NUL); bytes as they are, as Xlib's own
// XGetClassHint hands them. Nothing for another format.
std::optional<ClassHint> classHintOf(int format, std::string_view bytes);

}  // namespace platform::x11
