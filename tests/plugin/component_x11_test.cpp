// The component on a real X server without a window manager.
#include <gtest/gtest.h>

#include "tests/support/x11_backend_environment.h"

namespace {
const auto* environment = ::testing::AddGlobalTestEnvironment(new testsupport::X11BackendEnvironment(1280, 800));
}  // namespace
