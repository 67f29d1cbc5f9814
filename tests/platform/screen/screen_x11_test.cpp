// The screen on a real X server (the root window's image): the shared table of cases.
#include <gtest/gtest.h>

#include "tests/platform/contract/x11_test_desktop.h"
#include "tests/support/x11_backend_environment.h"

namespace {
const auto* environment = ::testing::AddGlobalTestEnvironment(new testsupport::X11BackendEnvironment(640, 480));
}  // namespace

CONTRACT_ON(X11, Screen, contract::X11TestDesktop, contract::screenCases());
