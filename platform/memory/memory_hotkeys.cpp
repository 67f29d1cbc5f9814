/*
 * Decides registrations from three lists: combinations registered here, combinations taken
 * elsewhere and virtual keys off the keymap. Modifiers are reduced to the same four bits before
 * they are stored or compared, so other bits never tell two combinations apart. A press looks up
 * the matching registration and hands its window and id to deliverHotKey.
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

// Only the modifier bits mean something for the combination.
std::uint32_t combinationModifiers(std::uint32_t modifiers) {
    return modifiers & (kModAlt | kModControl | kModShift | kModWin);
}

}  // namespace

const std::vector<HotKeyRegistration>& registeredHotKeys() { return table().registered; }

void takeHotKeyElsewhere(std::uint32_t modifiers, std::uint32_t virtualKey) {
    table().takenElsewhere.emplace_back(combinationModifiers(modifiers), virtualKey);
}

void releaseHotKeyElsewhere(std::uint32_t modifiers, std::uint32_t virtualKey) {
    auto& taken = table().takenElsewhere;
    // Erases every equal entry, so a combination taken twice is free after one release.
    std::erase(taken, std::pair{combinationModifiers(modifiers), virtualKey});
}

void takeKeyOffKeymap(std::uint32_t virtualKey) {
    // The check keeps a key from being listed twice.
    if (hotKeyHasKey(virtualKey)) table().keysOffKeymap.push_back(virtualKey);
}

void putKeyOnKeymap(std::uint32_t virtualKey) { std::erase(table().keysOffKeymap, virtualKey); }

bool hotKeyHasKey(std::uint32_t virtualKey) {
    const auto& off = table().keysOffKeymap;
    return std::find(off.begin(), off.end(), virtualKey) == off.end();
}

bool registerHotKey(WindowHandle window, int id, std::uint32_t modifiers, std::uint32_t virtualKey) {
    HotKeyTable& t = table();
    if (!hotKeyHasKey(virtualKey)) return false;
    std::uint32_t mods = combinationModifiers(modifiers);
    // A combination has one holder, whichever window asks: a second registration fails even from
    // the same window.
    auto sameKey = [&](const HotKeyRegistration& r) { return r.modifiers == mods && r.virtualKey == virtualKey; };
    if (std::any_of(t.registered.begin(), t.registered.end(), sameKey)) return false;
    if (std::find(t.takenElsewhere.begin(), t.takenElsewhere.end(), std::pair{mods, virtualKey}) !=
        t.takenElsewhere.end())
        return false;
    // Window and id together name a registration, so two windows may use the same id. Reusing a
    // pair for another combination is refused, not replaced; unregister it first.
    auto sameId = [&](const HotKeyRegistration& r) { return r.window == window && r.id == id; };
    if (std::any_of(t.registered.begin(), t.registered.end(), sameId)) return false;
    t.registered.push_back({window, id, mods, virtualKey});
    return true;
}

bool unregisterHotKey(WindowHandle window, int id) {
    auto& list = table().registered;
    // registerHotKey refuses a repeated pair, so there is at most one match.
    auto found = std::find_if(list.begin(), list.end(),
                              [&](const HotKeyRegistration& r) { return r.window == window && r.id == id; });
    if (found == list.end()) return false;
    list.erase(found);
    return true;
}

bool pressHotKey(std::uint32_t modifiers, std::uint32_t virtualKey) {
    // Registrations outlive their key's removal from the keymap, so the table alone cannot tell
    // that the key is gone.
    if (!hotKeyHasKey(virtualKey)) return false;
    std::uint32_t mods = combinationModifiers(modifiers);
    for (const HotKeyRegistration& r : table().registered) {
        if (r.modifiers == mods && r.virtualKey == virtualKey) {
            HotKeyRegistration hit = r;  // the handler may unregister
            deliverHotKey(hit.window, hit.id, hotKeyLParam(hit.modifiers, hit.virtualKey));
            // Leaves the loop at once: the handler may have changed the list being iterated.
            return true;
        }
    }
    return false;
}

}  // namespace platform::memory
