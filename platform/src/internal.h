#pragma once
// What the layer and its backends share, and nothing a program sees.
//
// Each backend (x11, memory) fills one BackendTable; the public functions of the layer are one
// line each, calling the entry of the active table. While no desktop is open the closed table
// answers (what it answers is written in platform/errors.h). A backend's open() makes its one
// state object and its close() destroys it, so what a close forgets is that object.
//
// The backends call back into the layer only through the functions declared at the end.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "common/picture.h"
#include "platform/backend.h"
#include "platform/screen.h"
#include "platform/session.h"
#include "platform/single_instance.h"
#include "platform/types.h"
#include "platform/window_placement.h"

namespace platform {

struct BackendTable {
    BackendKind kind = BackendKind::Closed;

    // Makes the backend's state (throws PlatformError when the desktop cannot be used); close
    // destroys it.
    void (*open)() = nullptr;
    void (*close)() = nullptr;

    // The window tree (platform/windows.h).
    WindowHandle (*findChildWindow)(WindowHandle parent, WindowHandle after) = nullptr;
    bool (*isWindow)(WindowHandle window) = nullptr;
    std::string (*windowClassName)(WindowHandle window) = nullptr;
    std::string (*windowTitle)(WindowHandle window) = nullptr;
    bool (*setWindowTitle)(WindowHandle window, std::string_view utf8) = nullptr;
    std::uint32_t (*windowProcessId)(WindowHandle window) = nullptr;
    WindowHandle (*windowFromPoint)(Point p) = nullptr;
    std::string (*windowClassOrAncestors)(WindowHandle window) = nullptr;

    // Windows of the program's toolkit (platform/toolkit_windows.h).
    WindowHandle (*adoptToolkitWindow)(std::uintptr_t nativeId, std::string_view className,
                                       std::string_view title) = nullptr;
    bool (*setWindowClassName)(WindowHandle window, std::string_view className) = nullptr;

    // A hidden (never shown) child window of parent (0: the desktop) with the given instance
    // and class names, for the layer's own use (the page control's render window); 0 when parent
    // is gone. destroyHiddenWindow tolerates a window that is gone already.
    WindowHandle (*createHiddenWindow)(WindowHandle parent, std::string_view instanceName,
                                       std::string_view className) = nullptr;
    void (*destroyHiddenWindow)(WindowHandle window) = nullptr;

    // Placing windows inside other programs' windows (platform/window_placement.h); a watched
    // window's destruction is posted to the window thread.
    std::optional<Rect> (*windowRect)(WindowHandle window) = nullptr;
    std::optional<Rect> (*windowInsideRect)(WindowHandle window) = nullptr;
    bool (*declareClientArea)(WindowHandle window, WindowHandle clientArea) = nullptr;
    WindowHandle (*clientAreaOf)(WindowHandle window) = nullptr;
    bool (*setParentWindow)(WindowHandle window, WindowHandle parent) = nullptr;
    WindowHandle (*parentWindow)(WindowHandle window) = nullptr;
    bool (*moveWindow)(WindowHandle window, int x, int y, int width, int height) = nullptr;
    WindowHandle (*desktopWindow)() = nullptr;
    int (*watchWindowDestruction)(WindowHandle window, WindowGoneHandler handler) = nullptr;
    void (*stopWatchingWindow)(int id) = nullptr;

    // Synthetic mouse input (platform/input.h).
    Point (*cursorPosition)() = nullptr;
    void (*setCursorPosition)(Point p) = nullptr;
    void (*pressLeftButton)() = nullptr;
    void (*releaseLeftButton)() = nullptr;
    bool (*leftButtonHeld)() = nullptr;
    // Any thread: lets go of a button this program holds and presses no more.
    void (*releaseHeldButtonForExit)() = nullptr;
    // Any thread: stopped, lets go of a button this program holds and drops presses; not
    // stopped, presses go out again.
    void (*holdBackPresses)(bool stopped) = nullptr;
    void (*waitMilliseconds)(int milliseconds) = nullptr;

    // What the window manager decides for a top-level window (platform/window_manager.h).
    bool (*setWindowTopmost)(WindowHandle window, bool topmost) = nullptr;
    bool (*windowTopmost)(WindowHandle window) = nullptr;

    // The primary screen (platform/screen.h); a change of its size comes back through
    // deliverScreenSize.
    ScreenSize (*screenSize)() = nullptr;
    common::Picture (*captureScreen)() = nullptr;

    // A window's pixels as they show on the screen (platform/window_pixels.h). Any thread.
    bool (*readWindowPixels)(WindowHandle window, int x1, int y1, int x2, int y2, common::Picture& out) = nullptr;

    // What the display is (platform/session.h); the environment's part is left to the layer.
    DesktopSession (*displaySession)() = nullptr;
    // The top-level window the pointer is over as the server sees it (platform/input.h).
    WindowHandle (*windowUnderPointer)() = nullptr;

    // Global hotkeys (platform/hotkeys.h); a press comes back through deliverHotKey.
    bool (*registerHotKey)(WindowHandle window, int id, std::uint32_t modifiers,
                           std::uint32_t virtualKey) = nullptr;
    bool (*unregisterHotKey)(WindowHandle window, int id) = nullptr;
    bool (*hotKeyHasKey)(std::uint32_t virtualKey) = nullptr;

    // One running copy per desktop (platform/single_instance.h).
    bool (*claimInstance)(std::string_view program, InstanceMessageHandler handler) = nullptr;
    void (*releaseInstance)(std::string_view program) = nullptr;
    InstanceAnswer (*sendToInstance)(std::string_view program, const InstanceMessage& message,
                                     int timeoutMilliseconds) = nullptr;

    // The clipboard (platform/clipboard.h). The layer keeps the open/closed state and calls the
    // rest only while it is open; beginClipboardSession answers whether it may open.
    bool (*beginClipboardSession)() = nullptr;
    void (*endClipboardSession)() = nullptr;
    bool (*emptyClipboard)() = nullptr;
    bool (*clipboardHasText)() = nullptr;
    bool (*clipboardHasPicture)() = nullptr;
    std::optional<std::string> (*clipboardText)() = nullptr;
    std::optional<common::Picture> (*clipboardPicture)() = nullptr;
    bool (*setClipboardText)(std::string_view utf8) = nullptr;
    bool (*setClipboardPicture)(const common::Picture& picture) = nullptr;

    // Processes (platform/processes.h).
    bool (*startProgram)(std::string_view fileName) = nullptr;
    // answered (when given) hears once, on any thread, whether the handler took the target.
    bool (*openWithDesktopHandler)(std::string_view target, std::function<void(bool)> answered) = nullptr;
    bool (*endProcess)(std::uint32_t processId) = nullptr;
    std::string (*processExecutable)(std::uint32_t processId) = nullptr;
    std::optional<std::uint32_t> (*processUserId)(std::uint32_t processId) = nullptr;

    // The layer's own events (platform/event_source.h, platform/window_thread.h).
    int (*eventSourceFd)() = nullptr;
    void (*dispatchEvents)() = nullptr;
    // A cheap look whether dispatchEvents may find work (platformEventsMayBePending()).
    bool (*eventsMayBePending)() = nullptr;
    // Wakes a window thread that sleeps on eventSourceFd(); any thread.
    void (*wakeWindowThread)() = nullptr;
};

// The active table: the closed one while no desktop is open. Any thread.
const BackendTable& backend();
// Any thread: calls use with the active table while no open or close can replace it, so that a
// thread of its own (the one that watches the ending signals) never reaches a backend's state
// while the window thread destroys it.
void useBackendFromAnyThread(void (*use)(const BackendTable& table));

// The tables, one per backend.
const BackendTable& closedBackendTable();
const BackendTable& x11BackendTable();
const BackendTable& memoryBackendTable();

// Calls from the backends into the layer.

// A registered hotkey was pressed: hands the hotkey message to the program's handler.
void deliverHotKey(WindowHandle window, int id, std::uint32_t lParam);
// The screen changed size: hands the new size to the program's handler.
void deliverScreenSize(ScreenSize size);

// What the layer itself forgets when a backend closes (its backend's state goes with it).
void forgetClipboardSession();
void forgetPageDocumentTokens();

// Runs the tasks posted to the window thread (platform/window_thread.h); whether any may wait.
void runPostedTasks();
bool postedTasksMayWait();

// Synthetic mouse input and its waits take time in which desktop events may have arrived: the
// input calls take a note, and the cheap pending-events look takes it (true once after any
// input since the last call).
void noteSyntheticInput();
bool takeSyntheticInputNote();

}  // namespace platform
