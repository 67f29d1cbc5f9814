#pragma once
// One fresh Xvfb for a whole test program, with the layer's X11 backend open on it:
//   const auto* env = ::testing::AddGlobalTestEnvironment(new testsupport::X11BackendEnvironment(640, 480));
// With Desktop::Openbox a window manager runs on it as well.
#include <gtest/gtest.h>

#include <memory>

#include "platform/backend.h"
#include "tests/support/window_manager.h"
#include "tests/support/xvfb_display.h"

namespace testsupport {

enum class Desktop { Bare, Openbox };

class X11BackendEnvironment : public ::testing::Environment {
public:
    explicit X11BackendEnvironment(int width = 1920, int height = 1080, Desktop desktop = Desktop::Bare)
        : width_(width), height_(height), desktop_(desktop) {}

    void SetUp() override {
        display_ = std::make_unique<XvfbDisplay>(width_, height_);
        if (desktop_ == Desktop::Openbox) windowManager_ = std::make_unique<WindowManager>();
        platform::openBackend(platform::BackendKind::X11);
    }
    void TearDown() override {
        platform::closeBackend();
        windowManager_.reset();
        display_.reset();
    }

private:
    int width_;
    int height_;
    Desktop desktop_;
    std::unique_ptr<XvfbDisplay> display_;
    std::unique_ptr<WindowManager> windowManager_;
};

}  // namespace testsupport
