#include "x11/x11_properties.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include "x11/x11_connection.h"

namespace platform::x11 {

std::optional<Property> readProperty(Window window, Atom name, Atom wanted, std::size_t limit) {
    // In 4-byte units per request, the protocol's own measure.
    constexpr long kPieceUnits = 1L << 20;
    Display* d = display();
    ErrorTrap trap;
    Property property;
    long offset = 0;
    for (;;) {
        Atom type = None;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        int status = XGetWindowProperty(d, window, name, offset, kPieceUnits, False, wanted, &type, &format,
                                        &items, &after, &data);
        bool ok = status == Success && type != None && (wanted == AnyPropertyType || type == wanted) && data;
        // What has come and what is left, in the server's bytes.
        const std::size_t serverBytes = static_cast<std::size_t>(offset) * 4 + items * (format / 8) + after;
        // The sum covers the whole property, so one that is too long is refused at its first
        // piece, before anything is copied.
        if (ok && serverBytes > limit) ok = false;
        if (ok) {
            // Xlib widens 32-bit items to long, so where long has 8 bytes the buffer holds twice
            // the server's count; limit and offset keep to the server's measure.
            std::size_t unit = format == 8 ? 1 : format == 16 ? sizeof(short) : sizeof(long);
            property.bytes.append(reinterpret_cast<const char*>(data), items * unit);
            property.type = type;
            property.format = format;
            // A 5 MiB property gives 4 MiB first, moving offset to 1048576 units, and the second
            // request fetches the last 1 MiB.
            offset += static_cast<long>(items * (format / 8)) / 4;
        }
        if (data) XFree(data);
        if (!ok) return std::nullopt;
        if (after == 0) break;
    }
    if (trap.failed()) return std::nullopt;
    return property;
}

std::optional<std::size_t> propertySize(Window window, Atom name) {
    ErrorTrap trap;
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    // Asking for zero units transfers no data, so the whole length comes back in after.
    int status = XGetWindowProperty(display(), window, name, 0, 0, False, AnyPropertyType, &type, &format, &items,
                                    &after, &data);
    if (data) XFree(data);
    if (trap.failed() || status != Success || type == None) return std::nullopt;
    return static_cast<std::size_t>(after);
}

std::vector<long> longItems(const Property& property) { return longItemsOf(property.format, property.bytes); }

std::vector<long> readLongItems(Window window, Atom property, Atom wanted) {
    const std::optional<Property> read = readProperty(window, property, wanted);
    return read ? longItems(*read) : std::vector<long>{};
}

std::optional<std::string> textOf(const Property& property) {
    if (property.type == atom("UTF8_STRING")) return textOf(TextEncoding::Utf8, property.format, property.bytes);
    if (property.type == XA_STRING) return textOf(TextEncoding::Latin1, property.format, property.bytes);
    if (property.format != 8) return std::nullopt;
    std::string bytes = property.bytes;
    XTextProperty text;
    text.value = reinterpret_cast<unsigned char*>(bytes.data());
    text.encoding = property.type;
    text.format = 8;
    text.nitems = bytes.size();
    char** list = nullptr;
    int count = 0;
    if (Xutf8TextPropertyToTextList(display(), &text, &list, &count) < 0 || !list) return std::nullopt;
    std::string out;
    for (int i = 0; i < count; ++i) out += list[i];
    XFreeStringList(list);
    return validUtf8(out);
}

}  // namespace platform::x11
