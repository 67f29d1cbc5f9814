#pragma once
// The memory desktop's hotkeys: a table of registrations, and the user pressing a key.
#include <cstdint>
#include <vector>

#include "platform/types.h"
#include "memory/memory_entries.h"

namespace platform::memory {

struct HotKeyRegistration {
    WindowHandle window = 0;
    int id = 0;
    std::uint32_t modifiers = 0;
    std::uint32_t virtualKey = 0;
    friend bool operator==(const HotKeyRegistration&, const HotKeyRegistration&) = default;
};

// Only the modifier bits mean something for the combination.
std::uint32_t hotKeyCombinationModifiers(std::uint32_t modifiers);

// Registrations in the order they were made.
const std::vector<HotKeyRegistration>& registeredHotKeys();

// Another program holding a combination: registering it here then fails.
void takeHotKeyElsewhere(std::uint32_t modifiers, std::uint32_t virtualKey);
// That program quits: the combination is free again.
void releaseHotKeyElsewhere(std::uint32_t modifiers, std::uint32_t virtualKey);

// The keyboard map changes so that no key gives virtualKey; and back. Registrations stay.
void takeKeyOffKeymap(std::uint32_t virtualKey);
void putKeyOnKeymap(std::uint32_t virtualKey);

// The user pressing the combination: delivers the hotkey message when it is registered here.
// Returns whether it was delivered (never for a key off the keyboard map: it cannot be pressed).
bool pressHotKey(std::uint32_t modifiers, std::uint32_t virtualKey);

}  // namespace platform::memory
