#pragma once
// For test programs of the web page engine: a fresh Xvfb with the layer's X11 backend, and the
// Qt application that Chromium needs on the window thread; pumpWebEngine runs both the layer's
// and Qt's events while a test waits.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>

#include "pages/web_page_engine.h"
#include "platform/backend.h"
#include "platform/event_source.h"
#include "platform/toolkit_windows.h"
#include "tests/support/xvfb_display.h"

namespace testsupport {

class WebEngineEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        display_ = std::make_unique<XvfbDisplay>(1024, 768);
        platform::openBackend(platform::BackendKind::X11);
        platform::prepareToolkitForDesktop();
        platform::prepareWebPageEngine();
        application_ = std::make_unique<QApplication>(argc_, argv_);
    }
    void TearDown() override {
        application_.reset();
        platform::closeBackend();
        display_.reset();
    }

private:
    int argc_ = 1;
    char name_[16] = "web_engine_test";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<XvfbDisplay> display_;
    std::unique_ptr<QApplication> application_;
};

// Runs the window thread's events until done() or the bound; whether done() came true. Qt's own
// loop runs, as in the console, with the layer's events served every few milliseconds.
inline bool pumpWebEngine(const std::function<bool()>& done, std::chrono::milliseconds bound) {
    if (done()) return true;
    QEventLoop loop;
    QTimer watch;
    const auto end = std::chrono::steady_clock::now() + bound;
    QObject::connect(&watch, &QTimer::timeout, &loop, [&] {
        platform::dispatchPlatformEvents();
        if (done() || std::chrono::steady_clock::now() > end) loop.quit();
    });
    watch.start(2);
    loop.exec();
    return done();
}

}  // namespace testsupport
