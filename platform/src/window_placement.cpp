#include "platform/window_placement.h"

#include "memory/memory_placement.h"
#include "platform/backend.h"
#include "x11/x11_placement.h"

namespace platform {

std::optional<Rect> windowRect(WindowHandle window) {
    switch (activeBackend()) {
        case BackendKind::X11: return x11::windowRect(window);
        case BackendKind::Memory: return memory::windowRect(window);
        case BackendKind::Closed: break;
    }
    return std::nullopt;
}

bool declareClientArea(WindowHandle window, WindowHandle clientArea) {
    switch (activeBackend()) {
        case BackendKind::X11: return x11::declareClientArea(window, clientArea);
        case BackendKind::Memory: return memory::declareClientArea(window, clientArea);
        case BackendKind::Closed: break;
    }
    return false;
}

WindowHandle clientAreaOf(WindowHandle window) {
    switch (activeBackend()) {
        case BackendKind::X11: return x11::clientAreaOf(window);
        case BackendKind::Memory: return memory::clientAreaOf(window);
        case BackendKind::Closed: break;
    }
    return 0;
}

bool setParentWindow(WindowHandle window, WindowHandle parent) {
    switch (activeBackend()) {
        case BackendKind::X11: return x11::setParentWindow(window, parent);
        case BackendKind::Memory: return memory::setParentWindow(window, parent);
        case BackendKind::Closed: break;
    }
    return false;
}

WindowHandle parentWindow(WindowHandle window) {
    switch (activeBackend()) {
        case BackendKind::X11: return x11::parentWindow(window);
        case BackendKind::Memory: return memory::parentWindow(window);
        case BackendKind::Closed: break;
    }
    return 0;
}

bool moveWindow(WindowHandle window, int x, int y, int width, int height) {
    switch (activeBackend()) {
        case BackendKind::X11: return x11::moveWindow(window, x, y, width, height);
        case BackendKind::Memory: return memory::moveWindow(window, x, y, width, height);
        case BackendKind::Closed: break;
    }
    return false;
}

WindowHandle desktopWindow() {
    switch (activeBackend()) {
        case BackendKind::X11: return x11::desktopWindow();
        case BackendKind::Memory: return memory::desktopWindow();
        case BackendKind::Closed: break;
    }
    return 0;
}

int watchWindowDestruction(WindowHandle window, WindowGoneHandler handler) {
    switch (activeBackend()) {
        case BackendKind::X11: return x11::watchWindowDestruction(window, std::move(handler));
        case BackendKind::Memory: return memory::watchWindowDestruction(window, std::move(handler));
        case BackendKind::Closed: break;
    }
    return 0;
}

void stopWatchingWindow(int id) {
    switch (activeBackend()) {
        case BackendKind::X11: x11::stopWatchingWindow(id); break;
        case BackendKind::Memory: memory::stopWatchingWindow(id); break;
        case BackendKind::Closed: break;
    }
}

}  // namespace platform
