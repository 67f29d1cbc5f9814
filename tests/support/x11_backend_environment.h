#pragma once
// One fresh Xvfb for a whole test program, with the layer's X11 backend open on it:
//   const auto* env = ::testing::AddGlobalTestEnvironment(new testsupport::X11BackendEnvironment(640, 480));
#include <gtest/gtest.h>

#include <memory>

#include "platform/backend.h"
#include "tests/support/xvfb_display.h"

namespace testsupport {

class X11BackendEnvironment : public ::testing::Environment {
public:
    explicit X11BackendEnvironment(int width = 1920, int height = 1080) : width_(width), height_(height) {}

    void SetUp() override {
        display_ = std::make_unique<XvfbDisplay>(width_, height_);
        platform::openBackend(platform::BackendKind::X11);
    }
    void TearDown() override {
        platform::closeBackend();
        display_.reset();
    }

private:
    int width_;
    int height_;
    std::unique_ptr<XvfbDisplay> display_;
};

}  // namespace testsupport
