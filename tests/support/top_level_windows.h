#pragma once
// Another program's top-level windows, many of them: mapped, each with a WM_CLASS of its own
// ("<prefix><i>"), on a connection of their own. Under a window manager they are framed; the
// desktop then lists the clients.
#include <X11/Xlib.h>

#include <chrono>
#include <string>
#include <vector>

#include "common/non_copyable.h"

namespace testsupport {

class TopLevelWindows : common::NonCopyable {
public:
    // Connects to $DISPLAY and maps count windows, in that order; throws std::runtime_error
    // when it cannot connect.
    TopLevelWindows(int count, std::string classPrefix);
    ~TopLevelWindows();

    // Waits until a window manager lists every window as its client (_NET_CLIENT_LIST); false
    // after the time-out.
    bool waitUntilManaged(std::chrono::milliseconds timeout = std::chrono::seconds(60));
    // The window manager's own stacking list (_NET_CLIENT_LIST_STACKING), bottom first.
    std::vector<Window> managersStackingOrder();
    // Asks for window i to be raised to the top, and waits until the manager has done it.
    bool raise(int i, std::chrono::milliseconds timeout = std::chrono::seconds(10));

    Window window(int i) const { return windows_.at(static_cast<std::size_t>(i)); }
    const std::vector<Window>& windows() const { return windows_; }
    std::string className(int i) const { return prefix_ + std::to_string(i); }
    Display* display() const { return display_; }

private:
    std::vector<Window> rootList(const char* property);

    Display* display_ = nullptr;
    std::string prefix_;
    std::vector<Window> windows_;
};

}  // namespace testsupport
