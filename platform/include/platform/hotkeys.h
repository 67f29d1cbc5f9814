#pragma once
// Global atoms and system-wide hotkeys, with the values the system's window code expects.
//
// Atoms are a small process-wide table of our own: adding a text that is already present gives
// its atom again and counts one more reference; deleting drops one reference.
//
// A registered hotkey reaches the window thread as the hotkey message: the identifier given at
// registration, and a second parameter holding the modifier set in its low 16 bits
// (kModAlt 1, kModControl 2, kModShift 4, kModWin 8) and the virtual key code in its high 16 bits.
// On X11 the key is grabbed on the root window, also with NumLock and CapsLock down. When the
// keyboard map changes (a layout switch, a key tool installing its own map), registered hotkeys
// follow their keys to the new key codes; one whose key the new map lacks stays registered and
// acts again once a later map has the key.
//
// Thread rule: atoms from any thread; hotkeys and their handler on the window thread.
#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/types.h"

namespace platform {

using Atom16 = std::uint16_t;

// 0 for an empty text. "#" and a decimal number below 0xC000 ("#123") is its own atom, as the
// system's integer atoms are; every other text (such as "1") gets a value 0xC000 or more.
Atom16 globalAddAtom(std::string_view text);
// Drops one reference; returns 0 on success, the atom itself when it was not in the table.
Atom16 globalDeleteAtom(Atom16 atom);

inline constexpr std::uint32_t kModAlt = 1;
inline constexpr std::uint32_t kModControl = 2;
inline constexpr std::uint32_t kModShift = 4;
inline constexpr std::uint32_t kModWin = 8;

inline constexpr std::uint32_t kVkF1 = 0x70;
inline constexpr std::uint32_t kVkF2 = 0x71;
inline constexpr std::uint32_t kVkF4 = 0x73;
inline constexpr std::uint32_t kVk1 = 0x31;
inline constexpr std::uint32_t kVk2 = 0x32;

// The hotkey message's second parameter.
constexpr std::uint32_t hotKeyLParam(std::uint32_t modifiers, std::uint32_t virtualKey) {
    return (modifiers & 0xFFFF) | (virtualKey << 16);
}

// False when the combination is taken (by another program, or already here), the key is not
// one the layer knows (F1..F24, digits, letters) or the keyboard map has no key for it.
bool registerHotKey(WindowHandle window, int id, std::uint32_t modifiers, std::uint32_t virtualKey);
// False when window has no hotkey with that identifier.
bool unregisterHotKey(WindowHandle window, int id);

// Whether the keyboard map has a key for virtualKey now: tells a failed registration of a key the
// player cannot press apart from one another program holds.
bool hotKeyHasKey(std::uint32_t virtualKey);

// Receives every hotkey message of this process, on the window thread. One handler; an empty
// one stops delivery.
using HotKeyHandler = std::function<void(WindowHandle window, int id, std::uint32_t lParam)>;
void setHotKeyHandler(HotKeyHandler handler);

}  // namespace platform
