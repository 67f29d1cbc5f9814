#pragma once
// One fresh Xvfb for the whole program, with the layer's X11 backend open on it.
#include <gtest/gtest.h>

#include <memory>

#include "platform/backend.h"
#include "tests/support/xvfb_display.h"

namespace tracerx11 {

class XvfbEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        display_ = std::make_unique<testsupport::XvfbDisplay>();
        platform::openBackend(platform::BackendKind::X11);
    }
    void TearDown() override {
        platform::closeBackend();
        display_.reset();
    }

private:
    std::unique_ptr<testsupport::XvfbDisplay> display_;
};

}  // namespace tracerx11
