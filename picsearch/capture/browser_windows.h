#pragma once
// The windows that render pages ("Internet Explorer_Server") and the documents they serve: the
// one walk over a window's descendants that finds them and the one request that binds a
// document. The library's and the capture's own searches are this walk with their options.
#include <functional>
#include <string_view>

#include "common/program_seams.h"
#include "platform/automation.h"
#include "platform/types.h"

namespace picsearch {

// The class of a window that renders a page, compared exactly and case-sensitively.
inline constexpr std::string_view kServerWindowClass = common::seams::kRenderWindowClass;

bool isServerWindow(platform::WindowHandle window);

struct ServerWindowWalk {
    // After each sibling passed, let the window thread's pending events run (the reader's search
    // keeps its caller's windows responsive this way).
    bool letEventsRun = false;
    // A child handle that is negative as a 32-bit value ends the list of its siblings.
    bool stopAtNegativeHandle = false;
};

// Visits every server window below parent (0: the desktop) depth first in the desktop's child
// order, each before its own descendants, until visit returns false. False when stopped.
bool walkServerWindows(platform::WindowHandle parent, const ServerWindowWalk& options,
                       const std::function<bool(platform::WindowHandle)>& visit);

// The first server window below parent in that order; 0 when there is none.
platform::WindowHandle firstServerWindow(platform::WindowHandle parent, const ServerWindowWalk& options);

// The document of the page that a server window renders, asked for with the registered
// "WM_HTML_GETOBJECT" request (abort if hung, 1000 ms); null when it does not answer.
platform::ObjectRef documentOf(platform::WindowHandle serverWindow);

}  // namespace picsearch
