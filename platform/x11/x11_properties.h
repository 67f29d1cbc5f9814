#pragma once
// The one way the layer reads an X property, and the one way it turns a text property into
// UTF-8: every reader (titles, process ids, the window manager's marks, the clipboard's
// transfers) goes through here.
#include <X11/Xlib.h>

#include <optional>
#include <string>

namespace platform::x11 {

struct Property {
    Atom type = None;
    int format = 0;     // 8, 16 or 32
    std::string bytes;  // as Xlib hands them: 32-bit items are longs
};

// The whole property (read piecewise however long it is); nothing when it is missing, of
// another type than wanted (AnyPropertyType: any), or when the window has vanished meanwhile.
std::optional<Property> readProperty(Window window, Atom property, Atom wanted = AnyPropertyType);

// The text of a text property: UTF8_STRING as it is, STRING as Latin-1, other encodings
// (COMPOUND_TEXT and the like) through Xlib; nothing when Xlib cannot convert it.
std::optional<std::string> textOf(const Property& property);

}  // namespace platform::x11
