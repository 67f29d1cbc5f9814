// The single place on a real X server: the shared table of cases, and holders in another
// connection, one that ends and one that never answers.
#include <gtest/gtest.h>

#include "platform/single_instance.h"
#include "tests/platform/contract/x11_test_desktop.h"
#include "tests/support/x11_backend_environment.h"

#include <X11/Xlib.h>

namespace {

const auto* environment = ::testing::AddGlobalTestEnvironment(new testsupport::X11BackendEnvironment(640, 480));

CONTRACT_ON(X11, SingleInstance, contract::X11TestDesktop, contract::instanceCases());

// Another copy of the program: a connection of its own owning the place, serving nothing.
class OtherCopy {
public:
    OtherCopy() : display_(XOpenDisplay(nullptr)) {
        window_ = XCreateWindow(display_, DefaultRootWindow(display_), -1, -1, 1, 1, 0, 0, InputOnly, CopyFromParent,
                                0, nullptr);
        XSetSelectionOwner(display_, XInternAtom(display_, "_X11_TOOL_S0", False), window_, CurrentTime);
        XSync(display_, False);
    }
    ~OtherCopy() { end(); }
    // The process ends: the server drops its windows and with them the place.
    void end() {
        if (display_) XCloseDisplay(display_);
        display_ = nullptr;
    }

private:
    Display* display_;
    Window window_ = 0;
};

TEST(X11SingleInstance, APlaceHeldElsewhereIsTakenUntilItsHolderEnds) {
    OtherCopy other;
    EXPECT_FALSE(platform::claimInstance("x11-tool", {}));
    EXPECT_EQ(platform::sendToInstance("x11-tool", {1, 0}, 300), platform::InstanceAnswer::NoAnswer)
        << "a holder that does not answer";
    other.end();
    EXPECT_EQ(platform::sendToInstance("x11-tool", {1, 0}, 300), platform::InstanceAnswer::NoneRunning);
    EXPECT_TRUE(platform::claimInstance("x11-tool", {})) << "a holder that died never blocks a new start";
    platform::releaseInstance("x11-tool");
}

}  // namespace
