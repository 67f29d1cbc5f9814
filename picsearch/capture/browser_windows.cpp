#include "picsearch/capture/browser_windows.h"

#include <cstdint>

#include "common/program_seams.h"
#include "platform/page_documents.h"
#include "platform/pending_events.h"
#include "platform/windows.h"

namespace picsearch {
namespace {
constexpr unsigned kRequestTimeoutMs = 1000;
}  // namespace

bool isServerWindow(platform::WindowHandle window) { return platform::windowClassName(window) == kServerWindowClass; }

bool walkServerWindows(platform::WindowHandle parent, const ServerWindowWalk& options,
                       const std::function<bool(platform::WindowHandle)>& visit) {
    for (platform::WindowHandle child = platform::findChildWindow(parent, 0); child != 0;) {
        // Skips this child, its descendants and its later siblings, yet the walk goes on one level
        // up: 0x80000000 reads as -2147483648 and ends the list.
        if (options.stopAtNegativeHandle && static_cast<std::int32_t>(child) < 0) break;
        if (isServerWindow(child) && !visit(child)) return false;
        // A stop deeper down is passed up through every level, so no further window is visited.
        if (!walkServerWindows(child, options, visit)) return false;
        child = platform::findChildWindow(parent, child);
        if (options.letEventsRun) platform::letPendingEventsRun();
    }
    return true;
}

platform::WindowHandle firstServerWindow(platform::WindowHandle parent, const ServerWindowWalk& options) {
    platform::WindowHandle found = 0;
    walkServerWindows(parent, options, [&](platform::WindowHandle window) {
        found = window;
        return false;
    });
    return found;
}

platform::ObjectRef documentOf(platform::WindowHandle serverWindow) {
    std::uint32_t request = platform::registerWindowMessage(common::seams::kPageDocumentRequest);
    std::uintptr_t result = 0;
    platform::sendMessageTimeout(serverWindow, request, 0, 0, platform::kSendAbortIfHung, kRequestTimeoutMs, &result);
    return platform::objectFromToken(result);
}

}  // namespace picsearch
