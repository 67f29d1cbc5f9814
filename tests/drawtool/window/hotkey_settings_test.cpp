// Key names as the player writes them in the settings, and what a setting that cannot be used
// leaves: the default, and a line saying so.
#include <gtest/gtest.h>

#include "drawtool/state/hotkey_settings.h"
#include "platform/hotkeys.h"

namespace {

using drawtool::HotKeyAction;
using drawtool::KeyCombination;

TEST(KeyNames, ParseAndNameBack) {
    struct Case {
        const char* text;
        std::optional<KeyCombination> keys;
        const char* name;  // as the help texts write it
    };
    // Case and spaces do not matter, and Control and Super are read as Ctrl and Win. The name
    // comes back in one fixed order of modifiers, so Shift+Alt+f12 returns as Alt+Shift+F12.
    // Function keys run from F1 to F24 in consecutive codes: F4 is 0x73, so F12 is 0x7B and F24 is
    // 0x87. A repeated or unknown modifier, a missing key, or a key that does not come last gives
    // no combination.
    const Case cases[] = {
        {"F4", KeyCombination{0, platform::kVkF4}, "F4"},
        {" ctrl + 1 ", KeyCombination{platform::kModControl, platform::kVk1}, "Ctrl+1"},
        {"Shift+Alt+f12", KeyCombination{platform::kModAlt | platform::kModShift, 0x7B}, "Alt+Shift+F12"},
        {"Control+Super+q", KeyCombination{platform::kModControl | platform::kModWin, 'Q'}, "Ctrl+Win+Q"},
        {"F24", KeyCombination{0, 0x87}, "F24"},
        {"F25", std::nullopt, ""},
        {"F0", std::nullopt, ""},
        {"Ctrl+", std::nullopt, ""},
        {"Ctrl+Ctrl+1", std::nullopt, ""},
        {"Hyper+1", std::nullopt, ""},
        {"Esc", std::nullopt, ""},
        {"", std::nullopt, ""},
        {"1+Ctrl", std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto keys = drawtool::parseKeyCombination(c.text);
        EXPECT_EQ(keys, c.keys);
        // A rejected text has no combination to name, and dereferencing the empty optional would
        // be undefined.
        if (keys) EXPECT_EQ(drawtool::keyCombinationName(*keys), c.name);
    }
}

TEST(HotKeySettings, DefaultsMovedKeysAndUnusableValues) {
    // Draw takes F8, so pause, which asks for the same key, keeps F3. Banana is no key, so stop
    // keeps F2. Each refusal affects its own action only, and line still moves.
    const auto setup = drawtool::configuredHotKeys(common::Settings::fromText(
        "hotkey_draw = F8\nhotkey_line = Ctrl+Shift+L\nhotkey_stop = Banana\nhotkey_pause = F8\n"));
    std::vector<std::string> names;
    for (const auto& hotkey : setup.hotkeys) names.push_back(hotkey.name);
    // In the order of the window's hotkey atoms: line, mark, circle, stop, draw, pause, colour.
    EXPECT_EQ(names, (std::vector<std::string>{"Ctrl+Shift+L", "Alt+2", "Ctrl+2", "F2", "F8", "F3", "Shift+F4"}));
    EXPECT_EQ(setup.problems, (std::vector<std::string>{"热键设置 hotkey_stop = Banana 无法识别，仍用 F2",
                                                         "热键设置 hotkey_pause = F8 与其他热键相同，仍用 F3"}));

    const auto defaults = drawtool::configuredHotKeys(common::Settings::fromText(""));
    EXPECT_TRUE(defaults.problems.empty());
    // The action's value is its index in the hotkeys, which counts from 0, while the atom index
    // counts from 1: Colour is at index 6 and has atom 7.
    EXPECT_EQ(defaults.hotkeys[static_cast<std::size_t>(HotKeyAction::Draw)].name, "F4");
    EXPECT_EQ(defaults.hotkeys[static_cast<std::size_t>(HotKeyAction::Colour)].name, "Shift+F4");
    EXPECT_EQ(drawtool::hotKeyActionInfo(HotKeyAction::Colour).atomIndex, 7);
}

// Shift+F4 draws in colour while F4 with any other modifiers still draws in black; the colour
// hotkey moves like the others.
TEST(HotKeySettings, ShiftF4DrawsInColourBesideF4) {
    using A = std::optional<HotKeyAction>;
    const auto defaults = drawtool::configuredHotKeys(common::Settings::fromText(""));
    EXPECT_EQ(drawtool::actionForPress(defaults, {platform::kModShift, platform::kVkF4}), A(HotKeyAction::Colour));
    EXPECT_EQ(drawtool::actionForPress(defaults, {0, platform::kVkF4}), A(HotKeyAction::Draw));
    // No hotkey is exactly Ctrl+Shift+F4, so the press falls to Draw, whose F4 has no modifiers.
    // Colour needs Shift and nothing else.
    EXPECT_EQ(drawtool::actionForPress(defaults, {platform::kModControl | platform::kModShift, platform::kVkF4}),
              A(HotKeyAction::Draw));
    const auto moved = drawtool::configuredHotKeys(common::Settings::fromText("hotkey_colour = F9\n"));
    EXPECT_EQ(drawtool::actionForPress(moved, {0, 0x78}), A(HotKeyAction::Colour));
    // With colour moved to F9 (0x78), nothing matches Shift+F4 exactly any more, and a real press
    // falls through to plain F4. A sent key still finds colour by its default name.
    EXPECT_EQ(drawtool::actionForPress(moved, {platform::kModShift, platform::kVkF4}), A(HotKeyAction::Draw));
    EXPECT_EQ(drawtool::actionForSentKey(moved, {platform::kModShift, platform::kVkF4}), A(HotKeyAction::Colour))
        << "its default name";
    // F4 is taken even though no setting names it: a default held by another action counts as a
    // clash too.
    const auto clash = drawtool::configuredHotKeys(common::Settings::fromText("hotkey_colour = F4\n"));
    EXPECT_EQ(clash.problems, std::vector<std::string>{"热键设置 hotkey_colour = F4 与其他热键相同，仍用 Shift+F4"});
}

TEST(HotKeySettings, APressAndASentKeyFindTheirAction) {
    // The same key with different modifiers is no clash, so both settings hold. F8 is 0x77.
    const auto setup = drawtool::configuredHotKeys(common::Settings::fromText("hotkey_draw = F8\nhotkey_pause = Ctrl+F8\n"));
    using A = std::optional<HotKeyAction>;
    EXPECT_EQ(drawtool::actionForPress(setup, {0, 0x77}), A(HotKeyAction::Draw));
    EXPECT_EQ(drawtool::actionForPress(setup, {platform::kModAlt, 0x77}), A(HotKeyAction::Draw)) << "any modifiers";
    EXPECT_EQ(drawtool::actionForPress(setup, {platform::kModControl, 0x77}), A(HotKeyAction::Pause)) << "exact first";
    EXPECT_EQ(drawtool::actionForPress(setup, {0, platform::kVkF4}), A()) << "moved away";
    // Extra modifiers are ignored only for a hotkey that has none of its own, so Ctrl+Alt+1 finds
    // no action.
    EXPECT_EQ(drawtool::actionForPress(setup, {platform::kModControl | platform::kModAlt, platform::kVk1}), A());

    EXPECT_EQ(drawtool::actionForSentKey(setup, {0, 0x77}), A(HotKeyAction::Draw)) << "as configured";
    EXPECT_EQ(drawtool::actionForSentKey(setup, {0, platform::kVkF4}), A(HotKeyAction::Draw)) << "its default name";
    // F3 (0x72) still reaches pause when sent, although pause now sits on Ctrl+F8.
    EXPECT_EQ(drawtool::actionForSentKey(setup, {0, 0x72}), A(HotKeyAction::Pause));
    EXPECT_EQ(drawtool::actionForSentKey(setup, {platform::kModAlt, 0x77}), A()) << "sent keys match exactly";
    // F9 is neither a configured key nor a default one, so it finds nothing.
    EXPECT_EQ(drawtool::actionForSentKey(setup, {0, 0x78}), A());
}

}  // namespace
