#include "memory/memory_desktop.h"

#include <algorithm>
#include <unistd.h>

namespace platform::memory {

void MemoryDesktop::reset() {
    windows_.clear();
    topLevel_.clear();
    nextId_ = 0x400001;
    for (auto& hook : resetHooks_) hook();
}

void MemoryDesktop::onReset(std::function<void()> hook) { resetHooks_.push_back(std::move(hook)); }

void MemoryDesktop::onDestroy(std::function<void(WindowHandle)> hook) { destroyHooks_.push_back(std::move(hook)); }

std::uint32_t MemoryDesktop::ownProcessId() { return static_cast<std::uint32_t>(::getpid()); }

WindowHandle MemoryDesktop::createWindow(WindowHandle parent, std::string className,
                                         std::string title, std::uint32_t processId) {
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
        return 0;
    }
    WindowHandle id = w.id;
    windows_.emplace(id, std::move(w));
    return id;
}

bool MemoryDesktop::moveUnder(WindowHandle window, WindowHandle parent) {
    MemoryWindow* w = find(window);
    if (!w || (parent && !find(parent))) return false;
    for (WindowHandle p = parent; p; p = find(p)->parent)
        if (p == window) return false;
    std::vector<WindowHandle>& from = w->parent ? find(w->parent)->children : topLevel_;
    from.erase(std::remove(from.begin(), from.end(), window), from.end());
    (parent ? find(parent)->children : topLevel_).push_back(window);
    w->parent = parent;
    return true;
}

void MemoryDesktop::destroyWindow(WindowHandle window) {
    MemoryWindow* w = find(window);
    if (!w) return;
    std::vector<WindowHandle> children = w->children;
    for (WindowHandle c : children) destroyWindow(c);
    w = find(window);
    std::vector<WindowHandle>& siblings = w->parent ? find(w->parent)->children : topLevel_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), window), siblings.end());
    windows_.erase(window);
    for (auto& hook : destroyHooks_) hook(window);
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
    static MemoryDesktop instance;
    return instance;
}

}  // namespace platform::memory
