// A window's pixels and the window under a point on a real X server without a window manager.
#include <gtest/gtest.h>

#include "tests/platform/contract/x11_test_desktop.h"
#include "tests/platform/window_pixels/window_pixels_x11_cases.h"
#include "tests/support/x11_backend_environment.h"

namespace {
const auto* environment = ::testing::AddGlobalTestEnvironment(new testsupport::X11BackendEnvironment(640, 480));
}  // namespace

CONTRACT_ON(X11, WindowPixels, contract::X11TestDesktop, contract::windowPixelsCases());
CONTRACT_ON(X11, LiveWindowPixels, contract::X11TestDesktop, contract::windowPixelsX11Cases());
CONTRACT_ON(X11, WindowAtPoint, contract::X11TestDesktop, contract::windowAtPointCases());
