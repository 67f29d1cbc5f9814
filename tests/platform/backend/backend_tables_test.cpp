// Every backend's table fills every entry of the list: a left-out entry would be a null pointer
// that crashes the first program that calls it, on that backend only.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/backend.h"
#include "platform/window_pixels.h"
#include "platform/windows.h"
#include "src/internal.h"

namespace {

using platform::BackendKind;
using platform::BackendTable;

std::vector<std::string> nullEntries(const BackendTable& table) {
    std::vector<std::string> missing;
#define PLATFORM_TEST_NULL_ENTRY(visibility, thread, Result, name, parameters, arguments) \
    if (table.name == nullptr) missing.push_back(#name);
    PLATFORM_BACKEND_ENTRIES(PLATFORM_TEST_NULL_ENTRY)
#undef PLATFORM_TEST_NULL_ENTRY
    return missing;
}

struct TableCase {
    const char* name;
    const BackendTable& (*table)();
    BackendKind kind;
};

const TableCase kTables[] = {
    {"x11", platform::x11BackendTable, BackendKind::X11},
    {"memory", platform::memoryBackendTable, BackendKind::Memory},
    {"closed", platform::closedBackendTable, BackendKind::Closed},
};

TEST(BackendTables, EveryTableFillsEveryEntry) {
    for (const TableCase& c : kTables) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.table().kind, c.kind);
        EXPECT_EQ(nullEntries(c.table()), std::vector<std::string>{});
    }
}

TEST(BackendTables, TheActiveTableFillsEveryEntryOpenAndClosed) {
    // What the layer makes active (in a debug build a checking table in front of the backend's).
    platform::openBackend(BackendKind::Memory);
    EXPECT_EQ(platform::backend().kind, BackendKind::Memory);
    EXPECT_EQ(nullEntries(platform::backend()), std::vector<std::string>{});
    platform::closeBackend();
    EXPECT_EQ(platform::backend().kind, BackendKind::Closed);
    EXPECT_EQ(nullEntries(platform::backend()), std::vector<std::string>{});
}

// The window thread is the one that opened the desktop.
class WindowThreadRule : public ::testing::Test {
protected:
    void SetUp() override { platform::openBackend(BackendKind::Memory); }
    void TearDown() override { platform::closeBackend(); }
};

TEST_F(WindowThreadRule, AnEntryForAnyThreadRunsOnAnotherThread) {
    common::Picture out;
    bool read = true;
    std::thread([&] { read = platform::readWindowPixels(0x7fffffff, 0, 0, 4, 4, out); }).join();
    EXPECT_FALSE(read);
}

#ifdef NDEBUG
TEST_F(WindowThreadRule, AWindowThreadEntryOnAnotherThreadEndsTheProgramInDebugBuilds) {
    GTEST_SKIP() << "the thread check is part of debug builds only";
}
#else
TEST_F(WindowThreadRule, AWindowThreadEntryOnAnotherThreadEndsTheProgramInDebugBuilds) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(std::thread([] { platform::isWindow(1); }).join(),
                 "isWindow\\(\\) called off the window thread");
    // On the window thread the same call is allowed.
    EXPECT_FALSE(platform::isWindow(1));
}
#endif

}  // namespace
