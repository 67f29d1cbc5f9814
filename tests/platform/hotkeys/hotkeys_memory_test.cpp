// Global atoms and the memory desktop's hotkey table.
#include <gtest/gtest.h>

#include "platform/backend.h"
#include "platform/hotkeys.h"
#include "platform/memory/memory_hotkeys.h"
#include "platform/memory/memory_processes.h"
#include "platform/processes.h"

namespace {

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

class MemoryHotKeys : public ::testing::Test {
protected:
    void SetUp() override {
        platform::openBackend(platform::BackendKind::Memory);
        platform::setHotKeyHandler([this](platform::WindowHandle w, int id, std::uint32_t lParam) {
            delivered.push_back({w, id, lParam});
        });
    }
    void TearDown() override {
        platform::setHotKeyHandler({});
        platform::closeBackend();
    }
    struct Message {
        platform::WindowHandle window;
        int id;
        std::uint32_t lParam;
        bool operator==(const Message&) const = default;
    };
    std::vector<Message> delivered;
};

TEST_F(MemoryHotKeys, PressDeliversTheMessageWithWindowsValues) {
    ASSERT_TRUE(platform::registerHotKey(7, 0xC001, platform::kModControl, platform::kVk1));
    ASSERT_TRUE(platform::registerHotKey(7, 0xC005, 0, platform::kVkF4));
    EXPECT_TRUE(platform::memory::pressHotKey(platform::kModControl, platform::kVk1));
    EXPECT_TRUE(platform::memory::pressHotKey(0, platform::kVkF4));
    EXPECT_FALSE(platform::memory::pressHotKey(platform::kModAlt, platform::kVkF4));
    EXPECT_EQ(delivered, (std::vector<Message>{{7, 0xC001, 0x00310002}, {7, 0xC005, 0x00730000}}));
}

TEST_F(MemoryHotKeys, TakenOrDuplicateCombinationsAreRefused) {
    platform::memory::takeHotKeyElsewhere(0, platform::kVkF2);
    EXPECT_FALSE(platform::registerHotKey(7, 1, 0, platform::kVkF2));
    EXPECT_TRUE(platform::registerHotKey(7, 2, platform::kModAlt, platform::kVk2));
    EXPECT_FALSE(platform::registerHotKey(8, 3, platform::kModAlt, platform::kVk2)) << "same combination";
    EXPECT_FALSE(platform::registerHotKey(7, 2, 0, platform::kVkF4)) << "same identifier";
    EXPECT_TRUE(platform::unregisterHotKey(7, 2));
    EXPECT_FALSE(platform::unregisterHotKey(7, 2));
    EXPECT_FALSE(platform::memory::pressHotKey(platform::kModAlt, platform::kVk2));
    EXPECT_TRUE(delivered.empty());
}

TEST_F(MemoryHotKeys, ProcessCallsAreRecorded) {
    platform::memory::provideProgram("Pictaro");
    EXPECT_TRUE(platform::startProgram("Pictaro"));
    EXPECT_FALSE(platform::startProgram("Skelm.dll"));
    EXPECT_TRUE(platform::openWithDesktopHandler("http://x/"));
    EXPECT_FALSE(platform::endProcess(0));
    using K = platform::memory::ProcessCall::Kind;
    EXPECT_EQ(platform::memory::recordedProcessCalls(),
              (std::vector<platform::memory::ProcessCall>{
                  {K::Start, "Pictaro", 0}, {K::Start, "Skelm.dll", 0}, {K::Open, "http://x/", 0}, {K::End, "", 0}}));
}

}  // namespace
