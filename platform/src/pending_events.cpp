#include "platform/pending_events.h"

#include "platform/event_source.h"

namespace platform {
namespace {
// The hook may be replaced from inside itself (a handler that unplugs the toolkit), and a hook
// may run nested (a drawing started from inside the pump): a replacement made while any call is
// running waits until the outermost call returns, so no running hook is destroyed.
struct HookSlot {
    std::function<void()> current;
    std::function<void()> replacement;
    bool replaced = false;
    int depth = 0;
};

HookSlot& slot() {
    static HookSlot instance;
    return instance;
}

struct RunningHook {
    HookSlot& s;
    explicit RunningHook(HookSlot& slot) : s(slot) { ++s.depth; }
    ~RunningHook() {
        if (--s.depth == 0 && s.replaced) {
            s.current = std::move(s.replacement);
            s.replacement = nullptr;
            s.replaced = false;
        }
    }
};
}  // namespace

void setPendingEventsHook(std::function<void()> hook) {
    HookSlot& s = slot();
    if (s.depth > 0) {
        s.replacement = std::move(hook);
        s.replaced = true;
    } else {
        s.current = std::move(hook);
    }
}

void letPendingEventsRun() {
    HookSlot& s = slot();
    if (!s.current) {
        dispatchPlatformEvents();
        return;
    }
    RunningHook running(s);
    s.current();
}

}  // namespace platform
