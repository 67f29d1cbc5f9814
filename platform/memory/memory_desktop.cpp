/*
 * Owns the in-process desktop and its window tree. A window's parent link and its place in the
 * parent's child list, or in the top-level list for parent 0, change together. Creating, moving,
 * destroying and resetting hold desktopLock() exclusively, while find(), childrenOf() and
 * destroyTree() take no lock themselves. desktop() throws until openBackendState() has run.
 */
#include "memory/memory_desktop.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <unistd.h>

#include "platform/backend.h"
#include "platform/errors.h"
#include "platform/window_thread.h"

namespace platform::memory {
namespace {
std::unique_ptr<MemoryDesktop> current;
}  // namespace

std::shared_mutex& desktopLock() {
    static std::shared_mutex lock;
    return lock;
}

MemoryDesktop::MemoryDesktop() { mouse.events.reserve(1 << 12); }

void MemoryDesktop::reset() {
    std::unique_lock lock(desktopLock());
    // The assignment below replaces the whole state, so this setting is carried over by hand;
    // windows go without their watch handlers being posted.
    bool keepEvents = mouse.keepEvents;
    *this = MemoryDesktop();
    mouse.keepEvents = keepEvents;
}

std::uint32_t MemoryDesktop::ownProcessId() { return static_cast<std::uint32_t>(::getpid()); }

WindowHandle MemoryDesktop::createWindow(WindowHandle parent, std::string className,
                                         std::string title, std::uint32_t processId) {
    std::unique_lock lock(desktopLock());
    MemoryWindow w;
    w.id = nextId_++;
    w.parent = parent;
    w.className = std::move(className);
    w.title = std::move(title);
    w.processId = processId ? processId : ownProcessId();
    if (parent == 0) {
        topLevel_.push_back(w.id);
    } else if (MemoryWindow* p = find(parent)) {
        p->children.push_back(w.id);
    } else {
        // An unknown parent creates nothing, though the id taken above is used up.
        return 0;
    }
    WindowHandle id = w.id;
    windows_.emplace(id, std::move(w));
    return id;
}

bool MemoryDesktop::moveUnder(WindowHandle window, WindowHandle parent) {
    std::unique_lock lock(desktopLock());
    MemoryWindow* w = find(window);
    if (!w || (parent && !find(parent))) return false;
    // Climbs from the new parent to the top to refuse a cycle: with A > B > C, moving A under C
    // visits C, B, then A and fails. A window as its own parent fails at the first step.
    for (WindowHandle p = parent; p; p = find(p)->parent)
        if (p == window) return false;
    std::vector<WindowHandle>& from = w->parent ? find(w->parent)->children : topLevel_;
    from.erase(std::remove(from.begin(), from.end(), window), from.end());
    (parent ? find(parent)->children : topLevel_).push_back(window);
    w->parent = parent;
    return true;
}

void MemoryDesktop::destroyWindow(WindowHandle window) {
    // The lock is not recursive, so it is taken once here and the recursion runs in destroyTree().
    std::unique_lock lock(desktopLock());
    destroyTree(window);
}

void MemoryDesktop::destroyTree(WindowHandle window) {
    MemoryWindow* w = find(window);
    if (!w) return;
    // A copy, because each destroyed child erases itself from the parent's list during the loop.
    std::vector<WindowHandle> children = w->children;
    for (WindowHandle c : children) destroyTree(c);
    w = find(window);
    std::vector<WindowHandle>& siblings = w->parent ? find(w->parent)->children : topLevel_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), window), siblings.end());
    windows_.erase(window);
    for (auto it = watches.byId.begin(); it != watches.byId.end();) {
        if (it->second.first != window) {
            ++it;
            continue;
        }
        // Posted, not called: the handler runs later from the event dispatch, outside this call's
        // lock, and its watch is already gone, so it fires once.
        postToWindowThread([window, handler = std::move(it->second.second)] {
            if (handler) handler(window);
        });
        it = watches.byId.erase(it);
    }
}

MemoryWindow* MemoryDesktop::find(WindowHandle window) {
    auto it = windows_.find(window);
    return it == windows_.end() ? nullptr : &it->second;
}

const std::vector<WindowHandle>* MemoryDesktop::childrenOf(WindowHandle parent) const {
    if (parent == 0) return &topLevel_;
    auto it = windows_.find(parent);
    return it == windows_.end() ? nullptr : &it->second.children;
}

MemoryDesktop& desktop() {
    if (!current) throw PlatformError("the memory desktop is not open");
    return *current;
}

void openBackendState() { current = std::make_unique<MemoryDesktop>(); }
void closeBackendState() { current.reset(); }

}  // namespace platform::memory
