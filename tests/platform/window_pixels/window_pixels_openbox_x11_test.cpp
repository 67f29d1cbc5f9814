// A window's pixels and the window under a point under a window manager (openbox), which frames
// each top-level window in a window of its own: the same cases as without one.
#include <gtest/gtest.h>

#include "tests/platform/contract/x11_test_desktop.h"
#include "tests/platform/window_pixels/window_pixels_x11_cases.h"
#include "tests/support/x11_backend_environment.h"

namespace {
const auto* environment = ::testing::AddGlobalTestEnvironment(
    new testsupport::X11BackendEnvironment(640, 480, testsupport::Desktop::Openbox));
}  // namespace

CONTRACT_ON(Openbox, WindowPixels, contract::X11TestDesktop, contract::windowPixelsCases());
CONTRACT_ON(Openbox, LiveWindowPixels, contract::X11TestDesktop, contract::windowPixelsX11Cases());
CONTRACT_ON(Openbox, WindowAtPoint, contract::X11TestDesktop, contract::windowAtPointCases());
