#pragma once
// The one way the layer reads an X property, and the one way it turns a text property into
// UTF-8: every reader (titles, process ids, the window manager's marks, the clipboard's
// transfers) goes through here.
#include <X11/Xlib.h>

#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "x11/x11_property_values.h"

namespace platform::x11 {

struct Property {
    Atom type = None;
    int format = 0;     // 8, 16 or 32
    std::string bytes;  // as Xlib hands them: 32-bit items are longs
};

// The whole property (read piecewise however long it is); nothing when it is missing, of
// another type than wanted (AnyPropertyType: any), longer than limit bytes (as the server
// measures it), or when the window has vanished meanwhile.
std::optional<Property> readProperty(Window window, Atom property, Atom wanted = AnyPropertyType,
                                     std::size_t limit = std::numeric_limits<std::size_t>::max());

// The property's length in bytes as the server keeps it, without reading it; nothing when it is
// missing or the window has vanished.
std::optional<std::size_t> propertySize(Window window, Atom property);

// The items of a 32-bit property (atoms, windows, cardinals), one long each as Xlib hands them;
// empty when the property's format is not 32 (longItemsOf).
std::vector<long> longItems(const Property& property);

// The items of a 32-bit property of the wanted type; empty when it is missing, of another type or
// format, or when the window has vanished.
std::vector<long> readLongItems(Window window, Atom property, Atom wanted);

// The text of an 8-bit text property, as valid UTF-8: UTF8_STRING and STRING as textOf of
// x11_property_values.h says, other encodings (COMPOUND_TEXT and the like) through Xlib;
// nothing for another format or when Xlib cannot convert it.
std::optional<std::string> textOf(const Property& property);

}  // namespace platform::x11
