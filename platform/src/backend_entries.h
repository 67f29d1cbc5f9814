#pragma once
// Every entry of a backend, written once. From this list follow the BackendTable's fields
// (src/internal.h), the one-line public functions (src/forwarded_entries.cpp), each backend's
// declarations (PLATFORM_DECLARE_BACKEND_ENTRIES) and its table (PLATFORM_BACKEND_TABLE), and
// the window-thread check of debug builds (src/window_thread_check.cpp).
//
// Each line: X(public, thread, Result, name, (parameters), (arguments))
// - public: forwarded, the public function of that name and signature is the one line
//   `return backend().name(arguments);`; own, a public function that keeps state of its own (or
//   the layer itself) calls the entry, by hand;
// - thread: the thread rule of the public header: window (checked in debug builds) or any.
// A new entry: a line here, and in each backend (x11, memory, closed) the function of its name.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "common/picture.h"
#include "platform/screen.h"
#include "platform/session.h"
#include "platform/single_instance.h"
#include "platform/types.h"
#include "platform/window_placement.h"

// clang-format off
#define PLATFORM_BACKEND_ENTRIES(X)                                                                  \
    /* The backend's one state object: made (throws PlatformError when the desktop cannot be     \
       used) and destroyed. The layer calls them itself, from openBackend and closeBackend. */   \
    X(own, any, void, openBackendState, (), ())                                                  \
    X(own, any, void, closeBackendState, (), ())                                                 \
    /* The window tree (platform/windows.h). */                                                  \
    X(forwarded, window, WindowHandle, findChildWindow, (WindowHandle parent, WindowHandle after), (parent, after)) \
    X(forwarded, window, bool, isWindow, (WindowHandle window), (window))                        \
    X(forwarded, window, std::string, windowClassName, (WindowHandle window), (window))          \
    X(forwarded, window, std::string, windowTitle, (WindowHandle window), (window))              \
    X(forwarded, window, bool, setWindowTitle, (WindowHandle window, std::string_view utf8), (window, utf8)) \
    X(forwarded, window, std::uint32_t, windowProcessId, (WindowHandle window), (window))        \
    X(own, window, WindowHandle, windowFromPoint, (Point p), (p))                                \
    X(forwarded, window, std::string, windowClassOrAncestors, (WindowHandle window), (window))   \
    /* Windows of the program's toolkit (platform/toolkit_windows.h). */                         \
    X(forwarded, window, WindowHandle, adoptToolkitWindow,                                       \
      (std::uintptr_t nativeId, std::string_view className, std::string_view title), (nativeId, className, title)) \
    X(forwarded, window, bool, setWindowClassName, (WindowHandle window, std::string_view className), (window, className)) \
    /* Hidden windows (platform/hidden_windows.h): a never shown child window of parent (0: the \
       desktop), for the page component's render window; 0 when parent is gone.                \
       destroyHiddenWindow tolerates a window that is gone already. */                           \
    X(forwarded, window, WindowHandle, createHiddenWindow,                                       \
      (WindowHandle parent, std::string_view instanceName, std::string_view className), (parent, instanceName, className)) \
    X(forwarded, window, void, destroyHiddenWindow, (WindowHandle window), (window))             \
    /* Placing windows inside other programs' windows (platform/window_placement.h); a watched  \
       window's destruction is posted to the window thread. */                                   \
    X(forwarded, window, std::optional<Rect>, windowRect, (WindowHandle window), (window))       \
    X(forwarded, window, std::optional<Rect>, windowInsideRect, (WindowHandle window), (window)) \
    X(forwarded, window, bool, declareClientArea, (WindowHandle window, WindowHandle clientArea), (window, clientArea)) \
    X(forwarded, window, WindowHandle, clientAreaOf, (WindowHandle window), (window))            \
    X(forwarded, window, bool, setParentWindow, (WindowHandle window, WindowHandle parent), (window, parent)) \
    X(forwarded, window, WindowHandle, parentWindow, (WindowHandle window), (window))            \
    X(forwarded, window, bool, moveWindow, (WindowHandle window, int x, int y, int width, int height), (window, x, y, width, height)) \
    X(forwarded, window, WindowHandle, desktopWindow, (), ())                                    \
    X(forwarded, window, int, watchWindowDestruction, (WindowHandle window, WindowGoneHandler handler), (window, std::move(handler))) \
    X(forwarded, window, void, stopWatchingWindow, (int id), (id))                               \
    /* Synthetic mouse input (platform/input.h). */                                              \
    X(forwarded, window, Point, cursorPosition, (), ())                                          \
    X(own, window, void, setCursorPosition, (Point p), (p))                                      \
    X(own, window, void, pressLeftButton, (), ())                                                \
    X(own, window, void, releaseLeftButton, (), ())                                              \
    X(forwarded, window, bool, leftButtonHeld, (), ())                                           \
    /* Lets go of a button this program holds and presses no more. */                           \
    X(own, any, void, releaseHeldButtonForExit, (), ())                                          \
    /* Stopped, lets go of a button this program holds and drops presses; not stopped, presses  \
       go out again. */                                                                          \
    X(own, any, void, holdBackPresses, (bool stopped), (stopped))                                \
    X(own, window, void, waitMilliseconds, (int milliseconds), (milliseconds))                   \
    /* The top-level window the pointer is over as the server sees it. */                        \
    X(forwarded, window, WindowHandle, windowUnderPointer, (), ())                               \
    /* What the window manager decides for a top-level window (platform/window_manager.h). */    \
    X(forwarded, window, bool, setWindowTopmost, (WindowHandle window, bool topmost), (window, topmost)) \
    X(forwarded, window, bool, windowTopmost, (WindowHandle window), (window))                   \
    /* The primary screen (platform/screen.h); a change of its size comes back through          \
       deliverScreenSize. */                                                                     \
    X(forwarded, window, ScreenSize, screenSize, (), ())                                         \
    X(forwarded, window, common::Picture, captureScreen, (), ())                                 \
    /* A window's pixels as they show on the screen (platform/window_pixels.h). */               \
    X(own, any, bool, readWindowPixels,                                                          \
      (WindowHandle window, int x1, int y1, int x2, int y2, common::Picture& out), (window, x1, y1, x2, y2, out)) \
    /* What the display is (platform/session.h); the environment's part is left to the layer. */ \
    X(own, window, DesktopSession, displaySession, (), ())                                       \
    /* Global hotkeys (platform/hotkeys.h); a press comes back through deliverHotKey. */         \
    X(forwarded, window, bool, registerHotKey,                                                   \
      (WindowHandle window, int id, std::uint32_t modifiers, std::uint32_t virtualKey), (window, id, modifiers, virtualKey)) \
    X(forwarded, window, bool, unregisterHotKey, (WindowHandle window, int id), (window, id))    \
    X(forwarded, window, bool, hotKeyHasKey, (std::uint32_t virtualKey), (virtualKey))           \
    /* One running copy per desktop (platform/single_instance.h). */                             \
    X(forwarded, window, bool, claimInstance, (std::string_view program, InstanceMessageHandler handler), (program, std::move(handler))) \
    X(forwarded, window, void, releaseInstance, (std::string_view program), (program))           \
    X(forwarded, window, InstanceAnswer, sendToInstance,                                         \
      (std::string_view program, const InstanceMessage& message, int timeoutMilliseconds), (program, message, timeoutMilliseconds)) \
    /* The clipboard (platform/clipboard.h). The layer keeps the open/closed state and calls the \
       rest only while it is open; beginClipboardSession answers whether it may open. */         \
    X(own, window, bool, beginClipboardSession, (), ())                                          \
    X(own, window, void, endClipboardSession, (), ())                                            \
    X(own, window, bool, emptyClipboard, (), ())                                                 \
    X(own, window, bool, clipboardHasText, (), ())                                               \
    X(own, window, bool, clipboardHasPicture, (), ())                                            \
    X(own, window, std::optional<std::string>, clipboardText, (), ())                            \
    X(own, window, std::optional<common::Picture>, clipboardPicture, (), ())                     \
    X(own, window, bool, setClipboardText, (std::string_view utf8), (utf8))                      \
    X(own, window, bool, setClipboardPicture, (const common::Picture& picture), (picture))       \
    /* Processes (platform/processes.h): on the real desktop they touch no window and are safe  \
       from any thread. answered (when given) hears once, on any thread, whether the handler     \
       took the target. */                                                                       \
    X(forwarded, any, bool, startProgram, (std::string_view fileName), (fileName))               \
    X(own, any, bool, openWithDesktopHandler,                                                    \
      (std::string_view target, std::function<void(bool)> answered), (target, std::move(answered))) \
    X(forwarded, any, bool, endProcess, (std::uint32_t processId), (processId))                  \
    X(forwarded, any, std::string, processExecutable, (std::uint32_t processId), (processId))    \
    X(forwarded, any, std::optional<std::uint32_t>, processUserId, (std::uint32_t processId), (processId)) \
    /* The layer's own events (platform/event_source.h, platform/window_thread.h). */            \
    X(forwarded, window, int, eventSourceFd, (), ())                                             \
    X(own, window, void, dispatchEvents, (), ())                                                 \
    /* A cheap look whether dispatchEvents may find work (platformEventsMayBePending()). */      \
    X(own, window, bool, eventsMayBePending, (), ())                                             \
    /* Wakes a window thread that sleeps on eventSourceFd(). */                                  \
    X(own, any, void, wakeWindowThread, (), ())
// clang-format on

// Inside a backend's namespace: the declarations of its entries, one function per entry.
#define PLATFORM_DECLARE_BACKEND_ENTRY(visibility, thread, Result, name, parameters, arguments) \
    Result name parameters;
#define PLATFORM_DECLARE_BACKEND_ENTRIES() PLATFORM_BACKEND_ENTRIES(PLATFORM_DECLARE_BACKEND_ENTRY)

// Inside a backend's namespace: its table, each entry the backend's function of the entry's name.
#define PLATFORM_BACKEND_TABLE_ENTRY(visibility, thread, Result, name, parameters, arguments) .name = name,
#define PLATFORM_BACKEND_TABLE(backendKind) \
    BackendTable { .kind = (backendKind), PLATFORM_BACKEND_ENTRIES(PLATFORM_BACKEND_TABLE_ENTRY) }
