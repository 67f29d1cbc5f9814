/*
 * Turns hotkey settings written as text into key combinations, and key combinations into the
 * actions they stand for. One constant table ties each action to its setting name and default key.
 * The configured setup is built by walking that table, parsing each setting and falling back to
 * the default, with a message, when the value is unusable. The two lookups at the end then search
 * the finished setup in table order, so the first match wins.
 */
#include "drawtool/state/hotkey_settings.h"

#include <algorithm>
#include <cctype>

#include "common/ascii_text.h"
#include "platform/hotkeys.h"

namespace drawtool {
namespace {

// Rows must stay in the order of HotKeyAction, because hotKeyActionInfo uses the enum value as an
// index. Each default must parse, since its result is dereferenced without a test.
constexpr std::array<HotKeyActionInfo, kHotKeyActionCount> kActions{{
    {HotKeyAction::Line, "hotkey_line", "Ctrl+1", 1},
    {HotKeyAction::Mark, "hotkey_mark", "Alt+2", 2},
    {HotKeyAction::Circle, "hotkey_circle", "Ctrl+2", 3},
    {HotKeyAction::Stop, "hotkey_stop", "F2", 4},
    {HotKeyAction::Draw, "hotkey_draw", "F4", 5},
    {HotKeyAction::Pause, "hotkey_pause", "F3", 6},
    // 彩色画图; not Ctrl+F4, which closes a browser's tab.
    {HotKeyAction::Colour, "hotkey_colour", "Shift+F4", 7},
}};

std::optional<std::uint32_t> modifierOf(const std::string& part) {
    if (part == "ctrl" || part == "control") return platform::kModControl;
    if (part == "alt") return platform::kModAlt;
    if (part == "shift") return platform::kModShift;
    if (part == "win" || part == "super") return platform::kModWin;
    return std::nullopt;
}

// Expects lower-cased text, as parseKeyCombination passes it. Digits and capital letters are their
// own key codes, so "a" gives 'A', 65.
std::optional<std::uint32_t> virtualKeyOf(const std::string& part) {
    if (part.size() == 1 && std::isdigit(static_cast<unsigned char>(part[0]))) return static_cast<std::uint32_t>(part[0]);
    if (part.size() == 1 && std::isalpha(static_cast<unsigned char>(part[0])))
        return static_cast<std::uint32_t>(part[0] - 'a' + 'A');
    // Two digits at most and no leading zero keep std::stoi within range: "f12" gives kVkF1 + 11,
    // while "f0", "f05" and "f25" give nothing. A lone "f" was already taken as the letter.
    if (part.size() >= 2 && part.size() <= 3 && part[0] == 'f' &&
        std::all_of(part.begin() + 1, part.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }) &&
        part[1] != '0') {
        const int number = std::stoi(part.substr(1));
        if (number >= 1 && number <= 24) return platform::kVkF1 + static_cast<std::uint32_t>(number - 1);
    }
    return std::nullopt;
}

}  // namespace

const std::array<HotKeyActionInfo, kHotKeyActionCount>& hotKeyActions() { return kActions; }

const HotKeyActionInfo& hotKeyActionInfo(HotKeyAction action) { return kActions[static_cast<std::size_t>(action)]; }

std::optional<KeyCombination> parseKeyCombination(std::string_view text) {
    KeyCombination keys;
    text = common::trimBlanks(text);
    while (true) {
        const std::size_t plus = text.find('+');
        const std::string part = common::lowerAscii(common::trimBlanks(text.substr(0, plus)));
        // The part after the last '+' must be the key. "Ctrl+" leaves an empty part here, which no
        // key matches, so it is rejected.
        if (plus == std::string_view::npos) {
            auto key = virtualKeyOf(part);
            if (!key) return std::nullopt;
            keys.virtualKey = *key;
            return keys;
        }
        auto modifier = modifierOf(part);
        // A modifier given twice is refused, also under its other name: "ctrl+control+1" fails at
        // the second part.
        if (!modifier || (keys.modifiers & *modifier)) return std::nullopt;
        keys.modifiers |= *modifier;
        text.remove_prefix(plus + 1);
    }
}

// The modifier order is fixed, so "shift+ctrl+1" comes back as "Ctrl+Shift+1".
std::string keyCombinationName(KeyCombination keys) {
    std::string name;
    if (keys.modifiers & platform::kModControl) name += "Ctrl+";
    if (keys.modifiers & platform::kModAlt) name += "Alt+";
    if (keys.modifiers & platform::kModShift) name += "Shift+";
    if (keys.modifiers & platform::kModWin) name += "Win+";
    const std::uint32_t vk = keys.virtualKey;
    if (vk >= platform::kVkF1 && vk < platform::kVkF1 + 24) return name + "F" + std::to_string(vk - platform::kVkF1 + 1);
    // Relies on the key being a digit or capital letter, whose code is its character.
    return name + static_cast<char>(vk);
}

HotKeySetup configuredHotKeys(const common::Settings& settings) {
    HotKeySetup setup;
    for (std::size_t i = 0; i < kActions.size(); ++i) {
        const HotKeyActionInfo& info = kActions[i];
        const KeyCombination fallback = *parseKeyCombination(info.defaultKey);
        KeyCombination keys = fallback;
        if (auto value = settings.value(info.setting)) {
            auto parsed = parseKeyCombination(*value);
            // Only the slots before i are filled in so far, so the search for a duplicate ends
            // there.
            const auto earlier = setup.hotkeys.begin() + static_cast<std::ptrdiff_t>(i);
            if (!parsed) {
                setup.problems.push_back("热键设置 " + std::string(info.setting) + " = " + *value + " 无法识别，仍用 " +
                                         std::string(info.defaultKey));
            } else if (std::any_of(setup.hotkeys.begin(), earlier,
                                   [&](const ConfiguredHotKey& h) { return h.keys == *parsed; })) {
                setup.problems.push_back("热键设置 " + std::string(info.setting) + " = " + *value +
                                         " 与其他热键相同，仍用 " + std::string(info.defaultKey));
            } else {
                keys = *parsed;
            }
        }
        setup.hotkeys[i] = {info.action, keys, keyCombinationName(keys)};
    }
    return setup;
}

// Exact matches go first: with the defaults, Shift+F4 finds Colour before the looser second pass
// could give it to Draw.
std::optional<HotKeyAction> actionForPress(const HotKeySetup& setup, KeyCombination keys) {
    for (const ConfiguredHotKey& hotkey : setup.hotkeys)
        if (hotkey.keys == keys) return hotkey.action;
    for (const ConfiguredHotKey& hotkey : setup.hotkeys)
        if (hotkey.keys.virtualKey == keys.virtualKey && hotkey.keys.modifiers == 0) return hotkey.action;
    return std::nullopt;
}

// Modifiers must match exactly in both passes. The configured keys take precedence over the
// defaults: with Draw moved to F6 and Line to F4, a sent F4 means Line.
std::optional<HotKeyAction> actionForSentKey(const HotKeySetup& setup, KeyCombination keys) {
    for (const ConfiguredHotKey& hotkey : setup.hotkeys)
        if (hotkey.keys == keys) return hotkey.action;
    for (const HotKeyActionInfo& info : kActions)
        if (*parseKeyCombination(info.defaultKey) == keys) return info.action;
    return std::nullopt;
}

}  // namespace drawtool
