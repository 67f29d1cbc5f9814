// Vendra.so and its caller share the layer's one desktop: the library, loaded before its caller
// opened the desktop, opens it itself; the caller's open then shares it, and neither the
// library's unload nor the caller's close takes it from the other. The library reads the
// desktop only, so a server without synthetic input (XTEST) is no reason to refuse it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/backend.h"
#include "platform/screen.h"
#include "tests/picsearch/vendra_exports.h"
#include "tests/support/xvfb_display.h"

namespace {
using platform::BackendKind;

class VendraAndCaller : public ::testing::Test {
protected:
    static void SetUpTestSuite() { display = new testsupport::XvfbDisplay(640, 480); }
    static void TearDownTestSuite() {
        delete display;
        display = nullptr;
    }
    void SetUp() override { ASSERT_EQ(platform::activeBackend(), BackendKind::Closed); }
    void TearDown() override {
        while (platform::activeBackend() != BackendKind::Closed) platform::closeBackend();
    }
    // The desktop is open and answers (the closed backend's screen has no size).
    static bool desktopAnswers() {
        return platform::activeBackend() == BackendKind::X11 && platform::screenSize().width == 640;
    }
    void load() {
        std::string why;
        ASSERT_TRUE(vendra.load(why)) << why;
    }

    static inline testsupport::XvfbDisplay* display = nullptr;
    vendratest::Vendra vendra;
};

TEST_F(VendraAndCaller, TheLibraryUnloadedFirstLeavesTheCallersDesktopOpen) {
    load();
    EXPECT_TRUE(desktopAnswers()) << "the library did not open the desktop";
    platform::openBackend(BackendKind::X11);  // the caller's own start-up
    vendra.unload();
    EXPECT_TRUE(desktopAnswers()) << "the library's unload closed the caller's desktop";
    platform::closeBackend();
    EXPECT_EQ(platform::activeBackend(), BackendKind::Closed);
}

TEST_F(VendraAndCaller, TheCallerClosedFirstLeavesTheLibrarysDesktopOpen) {
    load();
    platform::openBackend(BackendKind::X11);
    platform::closeBackend();
    EXPECT_TRUE(desktopAnswers()) << "the caller's close took the library's desktop";
    EXPECT_EQ(vendra.pageOpen("anything"), 0);
    vendra.unload();
    EXPECT_EQ(platform::activeBackend(), BackendKind::Closed);
}

TEST_F(VendraAndCaller, ACallerThatOpenedFirstKeepsItsDesktop) {
    platform::openBackend(BackendKind::X11);
    load();
    vendra.unload();
    EXPECT_TRUE(desktopAnswers());
    platform::closeBackend();
    EXPECT_EQ(platform::activeBackend(), BackendKind::Closed);
}

TEST_F(VendraAndCaller, TheLibraryOpensADesktopWithoutSyntheticInput) {
    testsupport::XvfbDisplay withoutXTest(640, 480, {"-extension", "XTEST"});
    const std::string saved = std::getenv("DISPLAY");
    setenv("DISPLAY", withoutXTest.name().c_str(), 1);
    load();
    EXPECT_TRUE(desktopAnswers()) << "the library refused a desktop it only reads";
    EXPECT_EQ(vendra.pageOpen("anything"), 0);
    vendra.unload();
    EXPECT_EQ(platform::activeBackend(), BackendKind::Closed);
    setenv("DISPLAY", saved.c_str(), 1);
}

}  // namespace
