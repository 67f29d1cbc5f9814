// The layer's glue to Qt, offscreen on the memory desktop: a worker's result wakes Qt's loop
// through the pump, a slot's error ends in the program's error box, and a widget's window
// becomes a window of the layer.
#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/backend.h"
#include "platform/event_source.h"
#include "platform/qt/application.h"
#include "platform/qt/platform_event_pump.h"
#include "platform/qt/window_adoption.h"
#include "platform/windows.h"
#include "platform/workers.h"
#include "tests/support/qt_application_environment.h"

namespace {

using namespace std::chrono_literals;

// What the application's safety net showed, in order.
std::vector<QString> errorBoxes;

[[maybe_unused]] auto* const environment = ::testing::AddGlobalTestEnvironment(new testsupport::QtApplicationEnvironment(
    "platform_qt_test", [](int& argc, char** argv) -> std::unique_ptr<QApplication> {
        return std::make_unique<platform::qt::Application>(
            argc, argv, [](QWidget*, const QString& text) { errorBoxes.push_back(text); });
    }));

class QtGlue : public ::testing::Test {
protected:
    void SetUp() override {
        platform::openBackend(platform::BackendKind::Memory);
        errorBoxes.clear();
    }
    void TearDown() override {
        EXPECT_TRUE(platform::waitForAllWorkers(10s));
        platform::dispatchPlatformEvents();
        platform::closeBackend();
    }
};

// The memory desktop has no connection to wake the window thread: while Qt's loop sleeps, only
// the pump's waker brings a worker's results in. They come in order, on the window thread.
TEST_F(QtGlue, AWorkersResultsWakeQtsLoopThroughThePump) {
    platform::qt::PlatformEventPump pump;
    platform::WorkerGroup group;
    QEventLoop loop;
    std::vector<int> shown;
    std::vector<std::thread::id> threads;
    group.start([&loop, &shown, &threads](const platform::Worker& worker) {
        // Long enough for the loop to be asleep.
        std::this_thread::sleep_for(100ms);
        for (int i = 0; i < 3; ++i)
            worker.post([&, i] {
                shown.push_back(i);
                threads.push_back(std::this_thread::get_id());
                if (shown.size() == 3) loop.quit();
            });
    });
    bool timedOut = false;
    QTimer::singleShot(10s, &loop, [&] {
        timedOut = true;
        loop.quit();
    });
    loop.exec();
    EXPECT_FALSE(timedOut);
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2}));
    for (const auto& thread : threads) EXPECT_EQ(thread, std::this_thread::get_id());
}

// Once the pump is gone, a post no longer reaches into it; the result waits for the next
// dispatch.
TEST_F(QtGlue, APostAfterThePumpWentWaitsForTheNextDispatch) {
    { platform::qt::PlatformEventPump pump; }
    platform::WorkerGroup group;
    bool shown = false;
    group.start([&shown](const platform::Worker& worker) { worker.post([&shown] { shown = true; }); });
    ASSERT_TRUE(group.waitForWorkers(10s));
    QCoreApplication::processEvents();
    EXPECT_FALSE(shown);
    platform::dispatchPlatformEvents();
    EXPECT_TRUE(shown);
}

struct SlotErrorCase {
    const char* what;
    std::function<void()> slot;
    const char* box;  // UTF-8
};

TEST_F(QtGlue, AnErrorThrownFromASlotEndsInTheErrorBoxAndTheLoopGoesOn) {
    const SlotErrorCase cases[] = {
        {"an error with its text", [] { throw std::runtime_error("the screen went away"); }, "the screen went away"},
        {"anything else thrown", [] { throw 42; }, "未知错误"},
    };
    for (const SlotErrorCase& c : cases) {
        SCOPED_TRACE(c.what);
        errorBoxes.clear();
        QEventLoop loop;
        bool later = false;
        QTimer::singleShot(0, &loop, c.slot);
        QTimer::singleShot(20ms, &loop, [&] {
            later = true;
            loop.quit();
        });
        loop.exec();
        EXPECT_TRUE(later) << "the loop went on after the error";
        EXPECT_EQ(errorBoxes, (std::vector<QString>{QString::fromUtf8(c.box)}));
    }
}

TEST_F(QtGlue, AnAdoptedWidgetIsAWindowOfTheLayerWithItsClassAndTitle) {
    QWidget widget;
    const platform::WindowHandle handle = platform::qt::adoptWidget(widget, "TForm9", "题目窗口");
    ASSERT_NE(handle, 0u);
    EXPECT_TRUE(platform::isWindow(handle));
    EXPECT_EQ(platform::windowClassName(handle), "TForm9");
    EXPECT_EQ(platform::windowTitle(handle), "题目窗口");
}

}  // namespace
