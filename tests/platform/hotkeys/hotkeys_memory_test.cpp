// Global atoms, and hotkeys on the memory desktop: the shared table of cases, and the memory
// desktop's own answer to a press.
#include <gtest/gtest.h>

#include "memory/memory_hotkeys.h"
#include "platform/hotkeys.h"
#include "tests/platform/contract/memory_test_desktop.h"

namespace {

// Cases added to hotkeyCases() reach the memory backend through this line.
CONTRACT_ON(Memory, HotKeys, contract::MemoryTestDesktop, contract::hotkeyCases());

// Adding the same text twice gives one atom with two references. The first two deletes therefore
// answer 0 for success, and the third returns the atom itself because nothing is left to delete.
// Text atoms start at 0xC000, while "#42" is simply the number 42; an empty text yields 0, which
// is no atom.
TEST(GlobalAtoms, SameTextSameAtomCountedReferences) {
    const platform::Atom16 a = platform::globalAddAtom("atom-test");
    EXPECT_GE(a, 0xC000);
    EXPECT_EQ(platform::globalAddAtom("atom-test"), a);
    EXPECT_NE(platform::globalAddAtom("atom-test-2"), a);
    EXPECT_EQ(platform::globalDeleteAtom(a), 0);
    EXPECT_EQ(platform::globalDeleteAtom(a), 0) << "the second reference";
    EXPECT_EQ(platform::globalDeleteAtom(a), a) << "gone";
    EXPECT_EQ(platform::globalAddAtom("#42"), 42) << "integer atom";
    EXPECT_GE(platform::globalAddAtom("1"), 0xC000) << "a plain digit is a text";
    EXPECT_EQ(platform::globalAddAtom(""), 0);
}

TEST(MemoryHotKeys, APressAnswersWhetherARegisteredCombinationTookIt) {
    contract::MemoryTestDesktop desktop;
    ASSERT_TRUE(platform::registerHotKey(7, 0xC001, platform::kModControl, platform::kVk1));
    ASSERT_TRUE(platform::registerHotKey(7, 0xC005, 0, platform::kVkF4));
    // Calls the memory backend directly because the desktop's pressKeys drops this answer. No
    // handler is set here: being registered is enough for true.
    EXPECT_TRUE(platform::memory::pressHotKey(platform::kModControl, platform::kVk1));
    EXPECT_TRUE(platform::memory::pressHotKey(0, platform::kVkF4));
    EXPECT_FALSE(platform::memory::pressHotKey(platform::kModAlt, platform::kVkF4));
    // The list is compared in order, so registrations must come back in the order they were made.
    EXPECT_EQ(platform::memory::registeredHotKeys(),
              (std::vector<platform::memory::HotKeyRegistration>{{7, 0xC001, platform::kModControl, platform::kVk1},
                                                                 {7, 0xC005, 0, platform::kVkF4}}));
}

}  // namespace
