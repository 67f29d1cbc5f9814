#pragma once
// The desktop's window tree as the system walks it: first child and next sibling in the server's
// order, class names, titles, owning process, and registered window messages with a send that
// waits at most a time-out. Every call tolerates windows that vanish meanwhile: they read as
// "no such window" (0, "", false), never as a crash.
//
// On X11 the top-level windows are the client windows (those with WM_STATE; where no window
// manager runs, the children of the root); children are listed in the server's stacking order.
//
// Thread rule: the window thread, except registerWindowMessage(), which is safe from any thread.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/types.h"

namespace platform {

// The child of parent that follows after (after 0: the first child), or 0 when there is none or
// after is not a child of parent. Parent 0 lists the desktop's top-level windows.
WindowHandle findChildWindow(WindowHandle parent, WindowHandle after);

bool isWindow(WindowHandle window);

// The class part of WM_CLASS; "" for a window without one or a vanished window.
std::string windowClassName(WindowHandle window);

// _NET_WM_NAME, else WM_NAME; UTF-8. "" for none.
std::string windowTitle(WindowHandle window);
// Sets both _NET_WM_NAME and WM_NAME. False for a vanished window.
bool setWindowTitle(WindowHandle window, std::string_view utf8);

// _NET_WM_PID; 0 when unknown.
std::uint32_t windowProcessId(WindowHandle window);

// The deepest visible window at a point of the screen (WindowFromPoint); 0 over no window.
WindowHandle windowFromPoint(int x, int y);
// The class the system gives that window: its own WM_CLASS class, else the nearest ancestor's
// that has one; "" when none has one (or the window has vanished).
std::string windowClassOrAncestors(WindowHandle window);

// The first top-level window of that class and title; an empty className or title matches any.
WindowHandle findTopLevelWindow(std::string_view className, std::string_view title = {});

// The number of a message by name, from a process-wide table: the same name gives the same
// number, 0xC000 or more; an empty name gives 0.
std::uint32_t registerWindowMessage(std::string_view name);

inline constexpr unsigned kSendAbortIfHung = 2;  // SMTO_ABORTIFHUNG

// Sends a message and waits at most timeoutMs for the answer. The only message that any window
// answers is the registered "WM_HTML_GETOBJECT", answered by the windows of this process that
// serve a page document (see page_documents.h); every other window and message stays
// unanswered as a hung window does: false, with *result 0. *result may be null.
bool sendMessageTimeout(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                        std::intptr_t lParam, unsigned flags, unsigned timeoutMs,
                        std::uintptr_t* result);

}  // namespace platform
