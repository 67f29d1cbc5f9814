#pragma once
// The in-process desktop of the unit tests: a window tree with classes, titles and owners, a
// recorded mouse, a clipboard store, a hotkey table, recorded process calls and a screen
// picture; deterministic and inspectable. It is the memory backend's one state object: made
// when the backend opens, destroyed when it closes.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <shared_mutex>
#include <string>
#include <utility>
#include <vector>

#include "common/picture.h"
#include "memory/memory_hotkeys.h"
#include "memory/memory_input.h"
#include "memory/memory_processes.h"
#include "platform/session.h"
#include "platform/single_instance.h"
#include "platform/types.h"
#include "platform/window_placement.h"
#include "memory/memory_entries.h"

namespace platform::memory {

struct MemoryWindow {
    WindowHandle id = 0;
    WindowHandle parent = 0;  // 0: a top-level window
    std::string className;    // UTF-8
    std::string title;        // UTF-8
    std::uint32_t processId = 0;
    bool topmost = false;  // kept above ordinary windows
    std::vector<WindowHandle> children;  // in stacking order, first child first
    int x = 0, y = 0;                    // in the parent's client area (the screen: top level)
    int width = 0, height = 0;
    WindowHandle clientArea = 0;         // the declared client area (a child), 0: the window
    bool desktopType = false;            // the desktop's icon view window
};

struct RecordedMouse {
    std::vector<InputEvent> events;
    InputCounts counts;
    bool keepEvents = true;
    Point cursor;
    bool held = false;
    bool pressesHeldBack = false;  // the program is stopped: presses reach nothing
};

struct ClipboardStore {
    std::optional<std::string> text;
    std::optional<common::Picture> picture;
};

struct HotKeyTable {
    std::vector<HotKeyRegistration> registered;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> takenElsewhere;  // modifiers, key
    std::vector<std::uint32_t> keysOffKeymap;  // virtual keys the keyboard map has no key for
};

struct ProcessRecord {
    std::vector<ProcessCall> calls;
    std::vector<std::string> programs;                   // what startProgram finds
    std::map<std::uint32_t, std::string> executables;    // what processExecutable names
    std::map<std::uint32_t, std::uint32_t> userIds;      // what processUserId names
    bool handlerOpens = true;                             // what the desktop's handler answers
};

// Who hears of a window's destruction (watchWindowDestruction).
struct WindowWatches {
    std::map<int, std::pair<WindowHandle, WindowGoneHandler>> byId;
    int next = 1;
};

class MemoryDesktop {
public:
    MemoryDesktop();

    // Forgets everything, as closing and opening the backend would; the mouse stays in the
    // counting mode it is in.
    void reset();

    // The changes below (and those of the placement and the screen) hold desktopLock(), so that
    // a reader on another thread (a window's pixels) sees the tree and the screen whole.

    // Appends a new window as the last child of parent (0: top level). processId 0 means
    // this process.
    WindowHandle createWindow(WindowHandle parent, std::string className, std::string title = {},
                              std::uint32_t processId = 0);
    // Makes window the last child of parent (0: a top-level window). False when either is gone
    // or parent lies inside window.
    bool moveUnder(WindowHandle window, WindowHandle parent);
    // Removes the window and its descendants; their watches hear of it on the window thread.
    void destroyWindow(WindowHandle window);

    MemoryWindow* find(WindowHandle window);
    const std::vector<WindowHandle>& topLevel() const { return topLevel_; }
    // Children of parent (0: the top-level windows), first child first.
    const std::vector<WindowHandle>* childrenOf(WindowHandle parent) const;

    static std::uint32_t ownProcessId();

    RecordedMouse mouse;
    ClipboardStore clipboard;
    // Runs while a clipboard read waits for the owner's answer, as the program's events run there
    // on the real desktop (whileClipboardReadWaits).
    std::function<void()> clipboardReadWait;
    HotKeyTable hotkeys;
    std::map<std::string, InstanceMessageHandler, std::less<>> instances;  // places claimed, by program
    ProcessRecord processes;
    WindowWatches watches;
    common::Picture screen{1920, 1080};  // white
    // What the desktop's server is (platform/session.h): an ordinary X11 desktop unless a test
    // makes it XWayland.
    DesktopSession session;

private:
    void destroyTree(WindowHandle window);

    std::map<WindowHandle, MemoryWindow> windows_;
    std::vector<WindowHandle> topLevel_;
    WindowHandle nextId_ = 0x400001;
};

// Held exclusively by whatever changes the window tree, a window's place or the screen's pixels;
// shared by readers on other threads.
std::shared_mutex& desktopLock();

// The open memory backend's desktop; throws PlatformError when the memory backend is not open.
MemoryDesktop& desktop();

// Opens the memory backend unless it is open (an open that the fixture closes once), and gives
// its desktop: for test fixtures that hold the desktop from their construction on.
MemoryDesktop& openDesktop();

}  // namespace platform::memory
