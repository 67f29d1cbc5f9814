// The mouse on the memory desktop: the shared table of cases (with the layer's pending-events
// pump), the recorded mouse that the drawing tests compare with, and the release from the
// thread that watches the ending signals against the window thread's close.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "memory/memory_desktop.h"
#include "memory/memory_input.h"
#include "platform/backend.h"
#include "platform/errors.h"
#include "platform/input.h"
#include "platform/pending_events.h"
#include "tests/platform/contract/memory_test_desktop.h"

namespace {
using platform::memory::InputEvent;

CONTRACT_ON(Memory, Input, contract::MemoryTestDesktop, contract::inputCases());

class MemoryMouse : public ::testing::Test {
protected:
    void SetUp() override {
        platform::openBackend(platform::BackendKind::Memory);
        platform::memory::desktop().reset();
    }
    void TearDown() override {
        platform::setPendingEventsHook(nullptr);
        platform::closeBackend();
    }
};

TEST_F(MemoryMouse, RecordsMovesPressesReleasesAndWaitsInOrder) {
    platform::memory::placeCursor({5, 6});
    EXPECT_EQ(platform::cursorPosition(), (platform::Point{5, 6}));
    platform::pressLeftButton();
    EXPECT_TRUE(platform::memory::leftButtonHeld());
    platform::setCursorPosition({7, 8});
    platform::waitMilliseconds(4);
    platform::waitMilliseconds(0);
    platform::waitMilliseconds(-3);
    platform::releaseLeftButton();

    EXPECT_EQ(platform::memory::recordedInput(),
              (std::vector<InputEvent>{InputEvent::press(5, 6), InputEvent::move(7, 8),
                                       InputEvent::wait(4), InputEvent::release(7, 8)}));
    EXPECT_FALSE(platform::memory::leftButtonHeld());
    EXPECT_EQ(platform::cursorPosition(), (platform::Point{7, 8}));
    const auto counts = platform::memory::inputCounts();
    EXPECT_EQ(counts.moves, 1u);
    EXPECT_EQ(counts.waits, 1u);
}

TEST_F(MemoryMouse, CountingModeKeepsNoEventsAndResetClearsAll) {
    platform::memory::setKeepInputEvents(false);
    platform::setCursorPosition({1, 1});
    platform::pressLeftButton();
    platform::memory::setKeepInputEvents(true);
    EXPECT_TRUE(platform::memory::recordedInput().empty());
    EXPECT_EQ(platform::memory::inputCounts().presses, 1u);

    platform::memory::desktop().reset();
    EXPECT_EQ(platform::memory::inputCounts().moves, 0u);
    EXPECT_EQ(platform::cursorPosition(), (platform::Point{0, 0}));
    EXPECT_FALSE(platform::memory::leftButtonHeld());
}

// zorvex's signal thread lets go of the button while the window thread may be opening or closing
// the desktop: it must meet a whole desktop or none, never one half taken down.
TEST(ReleaseFromAnotherThread, WaitsForAnOpenOrACloseOfTheDesktop) {
    platform::closeBackend();
    std::atomic<bool> done{false};
    std::atomic<long> calls{0};
    std::thread signalThread([&] {
        while (!done.load()) {
            platform::releaseHeldButtonForExit();
            platform::releaseHeldButtonForStop();
            platform::resumePressesAfterStop();
            ++calls;
        }
    });
    // A thousand opens and closes met by a thousand releases, or as many as ten seconds allow:
    // a slow machine (or ThreadSanitizer) takes long over each, or starves the other thread.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    long cycles = 0, callsDuringCycles = 0;
    do {
        platform::openBackend(platform::BackendKind::Memory);
        platform::closeBackend();
        ++cycles;
        callsDuringCycles = calls.load();
    } while ((cycles < 1000 || callsDuringCycles < 1000) && std::chrono::steady_clock::now() < end);
    done = true;
    signalThread.join();
    EXPECT_GT(callsDuringCycles, 0) << "the other thread never released while the desktop opened and closed ("
                                    << cycles << " cycles)";
    EXPECT_EQ(platform::activeBackend(), platform::BackendKind::Closed);
}

TEST(ClosedDesktop, MouseInputIsAPlatformError) {
    platform::closeBackend();
    EXPECT_THROW(platform::cursorPosition(), platform::PlatformError);
    EXPECT_THROW(platform::setCursorPosition({1, 1}), platform::PlatformError);
    EXPECT_THROW(platform::pressLeftButton(), platform::PlatformError);
}

}  // namespace
