#pragma once
// A test on the memory desktop: the backend opened afresh for each test, with nothing recorded
// and no pending-events hook, and closed after it.
#include <gtest/gtest.h>

#include "memory/memory_desktop.h"
#include "platform/backend.h"
#include "platform/pending_events.h"

namespace testsupport {

class MemoryDesktopTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::openBackend(platform::BackendKind::Memory);
        platform::memory::desktop().reset();
        platform::setPendingEventsHook(nullptr);
    }
    void TearDown() override {
        platform::setPendingEventsHook(nullptr);
        platform::closeBackend();
    }
};

}  // namespace testsupport
