// What every backend's mouse does, and how the layer's pending events run on it.
#include <string>
#include <vector>

#include "platform/input.h"
#include "platform/pending_events.h"
#include "platform/window_thread.h"
#include "tests/platform/contract/contract.h"

namespace contract {
namespace {

// Restores the default pump whatever a case plugged in.
struct DefaultHookAfter {
    // Being a destructor, this also runs when a failed ASSERT leaves the case early.
    ~DefaultHookAfter() { platform::setPendingEventsHook(nullptr); }
};

CONTRACT_CASE(TheCursorGoesWhereItIsTold) {
    const platform::Point extent = desktop.screenExtent();
    // The far corner is the extent less one, as coordinates start at 0: a width of 1024 ends at
    // 1023. The last point needs a screen of at least 641 by 481.
    const platform::Point points[] = {{10, 20}, {extent.x - 1, extent.y - 1}, {0, 0}, {640, 480}};
    for (platform::Point p : points) {
        platform::setCursorPosition(p);
        EXPECT_EQ(platform::cursorPosition(), p);
    }
}

CONTRACT_CASE(TheCursorMovedByHandIsRead) {
    for (platform::Point p : {platform::Point{5, 6}, platform::Point{300, 200}}) {
        desktop.placeCursor(p);
        // The position must come from the desktop; one remembered from the last setCursorPosition
        // would fail here.
        EXPECT_EQ(platform::cursorPosition(), p);
    }
}

CONTRACT_CASE(APressAndAReleaseKeepTheCursorWhereItIs) {
    platform::setCursorPosition({30, 40});
    platform::pressLeftButton();
    // Moving between press and release shows that the release happens at the new place and doesn't
    // bring the cursor back to (30, 40).
    platform::setCursorPosition({31, 40});
    platform::releaseLeftButton();
    // Waits of zero and of a negative time must return and leave the cursor alone.
    platform::waitMilliseconds(0);
    platform::waitMilliseconds(-3);
    EXPECT_EQ(platform::cursorPosition(), (platform::Point{31, 40}));
}

CONTRACT_CASE(AStopLetsGoOfTheButtonAndDropsPressesUntilTheProgramRunsAgain) {
    platform::setCursorPosition({30, 40});
    platform::pressLeftButton();
    // The desktop and the layer each have their own answer about the button, and the case checks
    // that both agree at each stage.
    ASSERT_TRUE(desktop.leftButtonDown());
    EXPECT_TRUE(platform::leftButtonHeld());

    platform::releaseHeldButtonForStop();
    EXPECT_FALSE(desktop.leftButtonDown());
    EXPECT_FALSE(platform::leftButtonHeld());
    platform::pressLeftButton();
    EXPECT_FALSE(desktop.leftButtonDown()) << "a press while stopping reaches nothing";
    EXPECT_FALSE(platform::leftButtonHeld());

    platform::resumePressesAfterStop();
    platform::pressLeftButton();
    EXPECT_TRUE(desktop.leftButtonDown());
    EXPECT_TRUE(platform::leftButtonHeld());
    // Leaves the button up, so nothing stays held when the case ends.
    platform::releaseLeftButton();
    EXPECT_FALSE(desktop.leftButtonDown());
    EXPECT_FALSE(platform::leftButtonHeld());
}

CONTRACT_CASE(TheDefaultPendingEventsRunPostedTasks) {
    DefaultHookAfter restore;
    platform::setPendingEventsHook(nullptr);
    int ran = 0;
    platform::postToWindowThread([&] { ++ran; });
    platform::letPendingEventsRun();
    EXPECT_EQ(ran, 1);
}

CONTRACT_CASE(AHookReplacesTheDefaultAndAnEmptyHookRestoresIt) {
    DefaultHookAfter restore;
    int hookCalls = 0, tasks = 0;
    platform::setPendingEventsHook([&] { ++hookCalls; });
    platform::postToWindowThread([&] { ++tasks; });
    platform::letPendingEventsRun();
    EXPECT_EQ(hookCalls, 1);
    // The hook stands in for the default pump, so the posted task stays queued; it runs at the
    // next call, once the default is back.
    EXPECT_EQ(tasks, 0);
    platform::setPendingEventsHook(nullptr);
    platform::letPendingEventsRun();
    EXPECT_EQ(tasks, 1);
}

CONTRACT_CASE(AHookThatReplacesItselfOrRunsNestedStaysValid) {
    DefaultHookAfter restore;
    // A hook that unplugs itself (its captures die with it) and a hook entered again from
    // inside itself, as a drawing started from the pump does.
    std::vector<std::string> trace;
    auto second = [&] { trace.push_back("second"); };
    int depth = 0;
    // label lives inside the hook, so reading it after setPendingEventsHook(second) fails if the
    // running hook was destroyed by its replacement.
    platform::setPendingEventsHook([&, second, label = std::string("first")] {
        trace.push_back(label);
        // Only the outer call, at depth 1, enters again. The inner one runs at depth 2, plugs in
        // second and finishes; the outer then does the same, which gives two "first", two "first
        // done", and "second" from the next call.
        if (++depth == 1) platform::letPendingEventsRun();
        platform::setPendingEventsHook(second);
        trace.push_back(label + " done");
    });
    platform::letPendingEventsRun();
    platform::letPendingEventsRun();
    EXPECT_EQ(trace, (std::vector<std::string>{"first", "first", "first done", "first done", "second"}));
}

}  // namespace

const std::vector<Case>& inputCases() { return caseTable(); }

}  // namespace contract
