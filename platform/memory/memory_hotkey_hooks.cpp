// The tests' side of the memory desktop's hotkeys: the registrations, other programs holding a
// combination, the keyboard map, and the user pressing a key.
#include <algorithm>
#include <utility>

#include "memory/memory_desktop.h"
#include "memory/memory_hotkeys.h"
#include "platform/hotkeys.h"
#include "src/internal.h"

namespace platform::memory {
namespace {
HotKeyTable& table() { return desktop().hotkeys; }
}  // namespace

const std::vector<HotKeyRegistration>& registeredHotKeys() { return table().registered; }

void takeHotKeyElsewhere(std::uint32_t modifiers, std::uint32_t virtualKey) {
    table().takenElsewhere.emplace_back(hotKeyCombinationModifiers(modifiers), virtualKey);
}

void releaseHotKeyElsewhere(std::uint32_t modifiers, std::uint32_t virtualKey) {
    auto& taken = table().takenElsewhere;
    std::erase(taken, std::pair{hotKeyCombinationModifiers(modifiers), virtualKey});
}

void takeKeyOffKeymap(std::uint32_t virtualKey) {
    if (hotKeyHasKey(virtualKey)) table().keysOffKeymap.push_back(virtualKey);
}

void putKeyOnKeymap(std::uint32_t virtualKey) { std::erase(table().keysOffKeymap, virtualKey); }

bool pressHotKey(std::uint32_t modifiers, std::uint32_t virtualKey) {
    if (!hotKeyHasKey(virtualKey)) return false;
    std::uint32_t mods = hotKeyCombinationModifiers(modifiers);
    for (const HotKeyRegistration& r : table().registered) {
        if (r.modifiers == mods && r.virtualKey == virtualKey) {
            HotKeyRegistration hit = r;  // the handler may unregister
            deliverHotKey(hit.window, hit.id, hotKeyLParam(hit.modifiers, hit.virtualKey));
            return true;
        }
    }
    return false;
}

}  // namespace platform::memory
