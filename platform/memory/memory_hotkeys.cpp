/*
 * Keeps the hotkey table of the in-process desktop. A registration succeeds only when the key is
 * on the keyboard map, the combination is free both here and elsewhere, and the window does not
 * already use the id. Modifiers are masked before they are compared or stored, so pressHotKey,
 * which masks the same way, finds an entry by plain equality.
 */
#include "memory/memory_hotkeys.h"

#include <algorithm>
#include <utility>

#include "memory/memory_desktop.h"
#include "platform/hotkeys.h"
#include "src/internal.h"

namespace platform::memory {
namespace {

HotKeyTable& table() { return desktop().hotkeys; }

}  // namespace

std::uint32_t hotKeyCombinationModifiers(std::uint32_t modifiers) {
    return modifiers & (kModAlt | kModControl | kModShift | kModWin);
}

bool hotKeyHasKey(std::uint32_t virtualKey) {
    const auto& off = table().keysOffKeymap;
    return std::find(off.begin(), off.end(), virtualKey) == off.end();
}

bool registerHotKey(WindowHandle window, int id, std::uint32_t modifiers, std::uint32_t virtualKey) {
    HotKeyTable& t = table();
    if (!hotKeyHasKey(virtualKey)) return false;
    std::uint32_t mods = hotKeyCombinationModifiers(modifiers);
    auto sameKey = [&](const HotKeyRegistration& r) { return r.modifiers == mods && r.virtualKey == virtualKey; };
    // A combination has one holder across all windows, so pressHotKey can stop at its first match.
    if (std::any_of(t.registered.begin(), t.registered.end(), sameKey)) return false;
    if (std::find(t.takenElsewhere.begin(), t.takenElsewhere.end(), std::pair{mods, virtualKey}) !=
        t.takenElsewhere.end())
        return false;
    // Ids are unique per window, not overall. A used id is refused, not rebound: unregisterHotKey
    // has to free it first.
    auto sameId = [&](const HotKeyRegistration& r) { return r.window == window && r.id == id; };
    if (std::any_of(t.registered.begin(), t.registered.end(), sameId)) return false;
    t.registered.push_back({window, id, mods, virtualKey});
    return true;
}

bool unregisterHotKey(WindowHandle window, int id) {
    auto& list = table().registered;
    auto found = std::find_if(list.begin(), list.end(),
                              [&](const HotKeyRegistration& r) { return r.window == window && r.id == id; });
    if (found == list.end()) return false;
    list.erase(found);
    return true;
}

}  // namespace platform::memory
