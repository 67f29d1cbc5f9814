// What every backend's hotkeys do: a press of a registered combination reaches the handler
// with the system's values; combinations held elsewhere or already taken are refused.
#include <vector>

#include "platform/hotkeys.h"
#include "tests/platform/contract/contract.h"

namespace contract {
namespace {

struct Message {
    platform::WindowHandle window;
    int id;
    std::uint32_t lParam;
    bool operator==(const Message&) const = default;
};

// Collects the hotkey messages while it lives.
struct Delivered {
    std::vector<Message> messages;
    Delivered() {
        // The handler keeps the address of this object, so a Delivered must stay where it was
        // built. The destructor unplugs the handler before messages goes away.
        platform::setHotKeyHandler([this](platform::WindowHandle w, int id, std::uint32_t lParam) {
            messages.push_back({w, id, lParam});
        });
    }
    ~Delivered() { platform::setHotKeyHandler({}); }
};

CONTRACT_CASE(APressDeliversTheMessageWithWindowsValues) {
    Delivered delivered;
    ASSERT_TRUE(platform::registerHotKey(7, 0xC001, platform::kModControl, platform::kVk1));
    ASSERT_TRUE(platform::registerHotKey(7, 0xC005, 0, platform::kVkF4));
    desktop.pressKeys(platform::kModControl, platform::kVk1);
    desktop.pressKeys(0, platform::kVkF4);
    desktop.pressKeys(platform::kModAlt, platform::kVkF4);  // another combination
    // lParam holds the virtual key in its high word and the modifiers in its low word: Control is
    // 2 and the key 1 is 0x31, giving 0x00310002; F4 alone is 0x73 with no modifiers, giving
    // 0x00730000. Alt with F4 adds nothing.
    EXPECT_EQ(delivered.messages, (std::vector<Message>{{7, 0xC001, 0x00310002}, {7, 0xC005, 0x00730000}}));
    EXPECT_TRUE(platform::unregisterHotKey(7, 0xC001));
    EXPECT_TRUE(platform::unregisterHotKey(7, 0xC005));
    desktop.pressKeys(0, platform::kVkF4);
    EXPECT_EQ(delivered.messages.size(), 2u) << "unregistered: no more messages";
}

CONTRACT_CASE(HeldOrTakenCombinationsAndIdentifiersAreRefused) {
    Delivered delivered;
    desktop.holdKeysElsewhere(0, platform::kVkF2);
    EXPECT_FALSE(platform::registerHotKey(7, 1, 0, platform::kVkF2)) << "held by another program";
    desktop.releaseKeysElsewhere(0, platform::kVkF2);
    EXPECT_TRUE(platform::registerHotKey(7, 1, 0, platform::kVkF2)) << "let go";
    EXPECT_TRUE(platform::unregisterHotKey(7, 1));

    EXPECT_TRUE(platform::registerHotKey(7, 2, platform::kModAlt, platform::kVk2));
    // Another window and another identifier don't help: a combination has one holder at a time.
    EXPECT_FALSE(platform::registerHotKey(8, 3, platform::kModAlt, platform::kVk2)) << "same combination";
    // F4 is free here, so the refusal comes from the pair of window 7 and identifier 2 being in
    // use.
    EXPECT_FALSE(platform::registerHotKey(7, 2, 0, platform::kVkF4)) << "same identifier";
    EXPECT_TRUE(platform::unregisterHotKey(7, 2));
    EXPECT_FALSE(platform::unregisterHotKey(7, 2));
    // Checks that the refused registration for window 8 didn't linger and take over once window 7
    // let go.
    desktop.pressKeys(platform::kModAlt, platform::kVk2);
    EXPECT_TRUE(delivered.messages.empty());
}

CONTRACT_CASE(RegisteredKeysFollowTheirKeysToANewKeymap) {
    Delivered delivered;
    ASSERT_TRUE(platform::registerHotKey(7, 0xC005, 0, platform::kVkF4));
    ASSERT_TRUE(platform::registerHotKey(7, 0xC001, platform::kModControl, platform::kVk1));
    // On the memory desktop this call does nothing, so there the case shows plain delivery; a
    // desktop with a real keyboard map has to follow the key.
    desktop.moveKeyInKeymap(platform::kVkF4);
    desktop.pressKeys(0, platform::kVkF4);
    // Control with 1 was not moved, and must survive the change of map too.
    desktop.pressKeys(platform::kModControl, platform::kVk1);
    EXPECT_EQ(delivered.messages, (std::vector<Message>{{7, 0xC005, 0x00730000}, {7, 0xC001, 0x00310002}}));
    EXPECT_TRUE(platform::unregisterHotKey(7, 0xC005));
    EXPECT_TRUE(platform::unregisterHotKey(7, 0xC001));
}

CONTRACT_CASE(AKeyTheKeymapLacksIsRefusedAndToldApart) {
    Delivered delivered;
    ASSERT_TRUE(platform::registerHotKey(7, 0xC005, 0, platform::kVkF4));
    desktop.takeKeyOffKeymap(platform::kVkF4);
    EXPECT_FALSE(platform::hotKeyHasKey(platform::kVkF4));
    EXPECT_TRUE(platform::hotKeyHasKey(platform::kVkF2));
    // The combination and the identifier are both new, so the missing key is the only reason left
    // to refuse.
    EXPECT_FALSE(platform::registerHotKey(7, 0xC006, platform::kModAlt, platform::kVkF4)) << "no key to grab";
    EXPECT_TRUE(platform::unregisterHotKey(7, 0xC005)) << "registered before the key went: still registered";

    desktop.holdKeysElsewhere(0, platform::kVkF2);
    EXPECT_FALSE(platform::registerHotKey(7, 0xC004, 0, platform::kVkF2));
    // registerHotKey returns false for both causes; hotKeyHasKey is what tells them apart, false
    // for a missing key and true for one held by another program.
    EXPECT_TRUE(platform::hotKeyHasKey(platform::kVkF2)) << "held elsewhere is not without a key";
    desktop.releaseKeysElsewhere(0, platform::kVkF2);
}

}  // namespace

// The constants made by CONTRACT_CASE fill the table during static initialisation, before main
// runs.
const std::vector<Case>& hotkeyCases() { return caseTable(); }

}  // namespace contract
