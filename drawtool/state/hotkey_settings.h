#pragma once
// The global hotkeys of the drawing tool, each movable by a setting of its own
// (hotkey_draw = F4, hotkey_line = Ctrl+1, ...), and their names as the player writes them.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/settings.h"

namespace drawtool {

// What a hotkey does, in the order of the window's hotkey atoms (the order they are registered in).
enum class HotKeyAction { Line, Mark, Circle, Stop, Draw, Pause, Colour };
inline constexpr int kHotKeyActionCount = 7;

// A key with its modifiers, in the values of platform/hotkeys.h.
struct KeyCombination {
    std::uint32_t modifiers = 0;
    std::uint32_t virtualKey = 0;
    friend bool operator==(const KeyCombination&, const KeyCombination&) = default;
};

struct HotKeyActionInfo {
    HotKeyAction action;
    std::string_view setting;     // "hotkey_draw"
    std::string_view defaultKey;  // "F4"
    int atomIndex;                // which of the window's hotkey atoms identifies it
};
const std::array<HotKeyActionInfo, kHotKeyActionCount>& hotKeyActions();
const HotKeyActionInfo& hotKeyActionInfo(HotKeyAction action);

// "F4", "Ctrl+1", "alt+shift+F5": modifiers Ctrl (Control), Alt, Shift, Win (Super), in any
// order and case, joined by '+' to one key of F1..F24, 0..9, A..Z; blanks around parts allowed.
// Nothing for anything else.
std::optional<KeyCombination> parseKeyCombination(std::string_view text);
// The combination as the help texts write it: "Ctrl+Alt+2", "F4".
std::string keyCombinationName(KeyCombination keys);

struct ConfiguredHotKey {
    HotKeyAction action;
    KeyCombination keys;
    std::string name;  // keyCombinationName(keys)
};

struct HotKeySetup {
    std::array<ConfiguredHotKey, kHotKeyActionCount> hotkeys;  // in the order of hotKeyActions()
    // One line per setting that could not be used, in the system's voice; its default is kept.
    std::vector<std::string> problems;
};

// The hotkeys as the settings move them. A value that cannot be parsed, or that names a
// combination a hotkey before it (in the order of HotKeyAction) has already, keeps the default
// and is reported.
HotKeySetup configuredHotKeys(const common::Settings& settings);

// The action a press of keys means: a hotkey without modifiers answers its key with any
// modifiers (Ctrl+Alt+F4 still draws), one with modifiers answers exactly those.
std::optional<HotKeyAction> actionForPress(const HotKeySetup& setup, KeyCombination keys);

// The action a key handed over from the desktop names (zorvex --send): the hotkey configured to
// it, else the action whose default key it is, so that a desktop shortcut written with the
// default names keeps working after a hotkey moved.
std::optional<HotKeyAction> actionForSentKey(const HotKeySetup& setup, KeyCombination keys);

}  // namespace drawtool
