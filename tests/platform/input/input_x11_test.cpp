// The mouse on a real X server: the shared table of cases, what the pointer does on a real
// screen and canvas, and a desktop that cannot take synthetic input refused at the first input.
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <utility>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "platform/errors.h"
#include "platform/input.h"
#include "platform/screen.h"
#include "tests/support/canvas_client.h"
#include "tests/platform/contract/x11_test_desktop.h"
#include "tests/support/x11_backend_environment.h"

// After GoogleTest: Xlib's macros would clash with its names.
#include <X11/Xlib.h>

namespace tracerx11 {
namespace {

const auto* environment = ::testing::AddGlobalTestEnvironment(new testsupport::X11BackendEnvironment);

TEST(X11Mouse, ThePointerIsClampedToTheScreen) {
    platform::setCursorPosition({5000, -20});
    EXPECT_EQ(platform::cursorPosition(), (platform::Point{1919, 0}));
}

TEST(X11Mouse, PressMoveReleasePaintsOnTheCanvasInOrder) {
    testsupport::CanvasWindow canvas(100, 100, 50, 40);
    platform::setCursorPosition({110, 110});
    platform::pressLeftButton();
    for (int x = 111; x <= 130; ++x) platform::setCursorPosition({x, 110});
    platform::releaseLeftButton();
    platform::setCursorPosition({120, 130});  // button up: nothing painted

    const common::Picture picture = canvas.picture();
    for (int x = 0; x < 50; ++x)
        for (int y = 0; y < 40; ++y)
            EXPECT_EQ(picture.pixel(x, y) == common::kBlack, y == 10 && x >= 10 && x <= 30)
                << x << "," << y;
}

TEST(X11Mouse, WaitSleepsAndZeroOrLessReturnsAtOnce) {
    using Clock = std::chrono::steady_clock;
    auto start = Clock::now();
    platform::waitMilliseconds(0);
    platform::waitMilliseconds(-100000);
    // A negative wait that blocked would take 100 s; the bound leaves room for a loaded machine.
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
    start = Clock::now();
    platform::waitMilliseconds(30);
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(30));
}

// Opening X11 elsewhere: the environment's backend is closed for the test and reopened after.
class OtherDisplay : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = std::getenv("DISPLAY");
        platform::closeBackend();
    }
    void TearDown() override {
        setenv("DISPLAY", saved_.c_str(), 1);
        platform::openBackend(platform::BackendKind::X11);
    }
    std::string saved_;
};

TEST_F(OtherDisplay, NoDisplayIsAPlatformErrorAtOpen) {
    setenv("DISPLAY", ":987", 1);
    try {
        platform::openBackend(platform::BackendKind::X11);
        ADD_FAILURE() << "opened a display that does not exist";
    } catch (const platform::PlatformError& error) {
        EXPECT_NE(std::string(error.what()).find("display"), std::string::npos) << error.what();
    }
    EXPECT_EQ(platform::activeBackend(), platform::BackendKind::Closed);
}

TEST_F(OtherDisplay, ServerWithoutXTestIsAPlatformErrorAtTheFirstSyntheticInput) {
    // A second server of our own, with the XTEST extension switched off.
    testsupport::XvfbDisplay withoutXTest(320, 240, {"-extension", "XTEST"});
    const std::string name = withoutXTest.name();

    setenv("DISPLAY", name.c_str(), 1);
    // The desktop opens: what reads it (the picture search in its caller) needs no XTEST.
    ASSERT_NO_THROW(platform::openBackend(platform::BackendKind::X11));
    EXPECT_EQ(platform::activeBackend(), platform::BackendKind::X11);
    EXPECT_EQ(platform::screenSize().width, 320);
    EXPECT_NO_THROW(platform::cursorPosition());

    // Each call that would send synthetic input refuses with a clear text, every time.
    const std::pair<const char*, std::function<void()>> inputs[] = {
        {"move", [] { platform::setCursorPosition({10, 10}); }},
        {"press", [] { platform::pressLeftButton(); }},
        {"release", [] { platform::releaseLeftButton(); }},
        {"move again", [] { platform::setCursorPosition({20, 20}); }},
    };
    for (const auto& [what, input] : inputs) {
        SCOPED_TRACE(what);
        try {
            input();
            ADD_FAILURE() << "sent synthetic input to a server without XTEST";
        } catch (const platform::PlatformError& error) {
            EXPECT_NE(std::string(error.what()).find("XTEST"), std::string::npos) << error.what();
        }
    }
    EXPECT_EQ(platform::activeBackend(), platform::BackendKind::X11);
    platform::closeBackend();
}

}  // namespace
}  // namespace tracerx11

CONTRACT_ON(X11, Input, contract::X11TestDesktop, contract::inputCases());
