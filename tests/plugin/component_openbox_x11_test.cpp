// The component on a real X server under a window manager (openbox): the game window sits in a
// frame of the manager's, and what is read is still the game window's own pixels.
#include <gtest/gtest.h>

#include "tests/support/x11_backend_environment.h"

namespace {
const auto* environment = ::testing::AddGlobalTestEnvironment(
    new testsupport::X11BackendEnvironment(1280, 800, testsupport::Desktop::Openbox));
}  // namespace
