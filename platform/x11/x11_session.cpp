// The x11 backend's part of platform/session.h, and the window under the pointer of
// platform/input.h: what the X server itself tells.
#include "x11/x11_entries.h"

#include <X11/Xutil.h>
#include <X11/extensions/Xrandr.h>

#include <string_view>

#include "x11/x11_connection.h"

namespace platform::x11 {
namespace {

// XWayland names its outputs "XWAYLAND0", "XWAYLAND1" …; newer ones also carry an extension of
// that name.
bool serverIsXWayland(Display* d) {
    int opcode = 0, eventBase = 0, errorBase = 0;
    if (XQueryExtension(d, "XWAYLAND", &opcode, &eventBase, &errorBase)) return true;
    if (!XRRQueryExtension(d, &eventBase, &errorBase)) return false;
    XRRScreenResources* resources = XRRGetScreenResourcesCurrent(d, root());
    if (!resources) return false;
    bool found = false;
    for (int i = 0; i < resources->noutput && !found; ++i) {
        XRROutputInfo* output = XRRGetOutputInfo(d, resources, resources->outputs[i]);
        if (!output) continue;
        found = std::string_view(output->name, static_cast<std::size_t>(output->nameLen)).starts_with("XWAYLAND");
        XRRFreeOutputInfo(output);
    }
    XRRFreeScreenResources(resources);
    return found;
}

// Rootless XWayland answers every image of the root window with BadMatch.
bool rootImageReadable(Display* d) {
    ErrorTrap trap;
    XImage* image = XGetImage(d, root(), 0, 0, 1, 1, AllPlanes, ZPixmap);
    const bool failed = trap.failed();
    if (image) XDestroyImage(image);
    return image && !failed;
}

}  // namespace

DesktopSession displaySession() {
    Display* d = display();
    DesktopSession session;
    session.xwayland = serverIsXWayland(d);
    session.screenReadable = rootImageReadable(d);
    return session;
}

WindowHandle windowUnderPointer() {
    // The server's own view: XWayland puts the pointer on the root window while it is over a
    // window of the compositor's that X does not know.
    Display* d = display();
    ErrorTrap trap;
    Window rootReturn = 0, child = 0;
    int rootX = 0, rootY = 0, winX = 0, winY = 0;
    unsigned int mask = 0;
    if (!XQueryPointer(d, root(), &rootReturn, &child, &rootX, &rootY, &winX, &winY, &mask) || trap.failed())
        return 0;
    return static_cast<WindowHandle>(child);
}

}  // namespace platform::x11
