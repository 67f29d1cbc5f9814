#include "drawtool/tracing/drawing_run.h"

#include <thread>

#include "platform/input.h"
#include "platform/pending_events.h"

namespace drawtool {
namespace {
using Clock = std::chrono::steady_clock;

// At most ten progress updates a second.
constexpr auto kProgressInterval = std::chrono::milliseconds(100);

std::string strokesText(std::int32_t done, std::int32_t found) {
    return std::to_string(done) + "/" + std::to_string(found) + "笔";
}
}  // namespace

DrawingRun::DrawingRun(DrawToolState& state, std::int32_t strokesFound, std::int64_t stepsFound,
                               std::function<int()> millisecondsPerStep)
    : state_(state),
      strokesFound_(strokesFound),
      stepsLeft_(stepsFound),
      millisecondsPerStep_(std::move(millisecondsPerStep)) {
    state_.pauseRequested = 0;
    report(true);
}

DrawingRun::~DrawingRun() { state_.pauseRequested = 0; }

void DrawingRun::moveTo(Point p) {
    platform::setCursorPosition(p);
    lastPut_ = p;
    put_ = true;
}

bool DrawingRun::pointerStaysPut() const {
    if (!state_.failsafe || !put_) return true;
    return platform::cursorPosition() == lastPut_;
}

bool DrawingRun::betweenMoves(const std::function<void()>& pressFrame) {
    if (state_.pollHotKeys) state_.pollHotKeys();
    if (state_.pauseRequested && !pause(pressFrame)) return false;
    // The program was stopped (SIGTSTP) in the middle of a stroke, and the stop let the button
    // go: the stroke carries on from where it stood, as after F3.
    if (state_.penIsDown && !platform::leftButtonHeld()) resume(true, pressFrame);
    if (!pointerStaysPut()) {
        // The player took the mouse: let go at once, wherever the pointer is now.
        if (state_.penIsDown) {
            platform::releaseLeftButton();
            state_.penIsDown = false;
        }
        // Said at finish(), once the stroke the player broke off has been counted and logged.
        ended_ = true;
        return false;
    }
    return true;
}

bool DrawingRun::betweenStrokes() { return !state_.pauseRequested || pause({}); }

bool DrawingRun::pause(const std::function<void()>& pressFrame) {
    const bool penWasDown = state_.penIsDown;
    if (penWasDown) {
        platform::releaseLeftButton();
        state_.penIsDown = false;
    }
    if (state_.showProgress) state_.showProgress(phase_ + "已暂停 " + strokesText(strokesDone_, strokesFound_) + " F3继续");
    for (;;) {
        // F2 while paused ends the drawing; the button is already up.
        if (state_.cancelRequested == 1) {
            state_.pauseRequested = 0;
            return false;
        }
        if (!state_.pauseRequested) break;
        if (state_.waitWhilePaused) {
            state_.waitWhilePaused();
        } else {
            platform::letPendingEventsRun();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    resume(penWasDown, pressFrame);
    report(true);
    return true;
}

void DrawingRun::resume(bool penDown, const std::function<void()>& pressFrame) {
    // The speed field may have been emptied or mistyped meanwhile: say so before the press, not
    // with the button held.
    if (penDown && checkBeforePress_) {
        state_.penIsDown = false;
        checkBeforePress_();
    }
    // The player may have used the mouse meanwhile: back to where the drawing stood.
    if (put_) moveTo(lastPut_);
    if (pressFrame) pressFrame();
    if (penDown) {
        platform::pressLeftButton();
        state_.penIsDown = true;
        if (pressFrame) pressFrame();
    }
}

ButtonUpOnLeaving::~ButtonUpOnLeaving() {
    state_.penIsDown = false;
    try {
        if (platform::leftButtonHeld()) platform::releaseLeftButton();
    } catch (...) {
        // No desktop to release it on any more: nothing holds it there.
    }
}

void DrawingRun::setPhase(std::string phase) {
    phase_ = std::move(phase);
    report(true);
}

void DrawingRun::stepDone() {
    if (stepsLeft_ > 0) --stepsLeft_;
    report(false);
}

void DrawingRun::strokeDone() {
    ++strokesDone_;
    report(false);
}

void DrawingRun::finish() {
    if (ended_) {
        state_.appendLog("鼠标被移动，已停止画图");
        if (state_.showProgress) state_.showProgress("鼠标被移动，已停止 " + strokesText(strokesDone_, strokesFound_));
        return;
    }
    if (state_.showProgress) state_.showProgress("已画" + strokesText(strokesDone_, strokesFound_));
}

std::string DrawingRun::progressText() const {
    const std::int64_t perStep = millisecondsPerStep_ ? std::max(0, millisecondsPerStep_()) : 0;
    const std::int64_t secondsLeft = (stepsLeft_ * perStep + 999) / 1000;
    return phase_ + "已画" + strokesText(strokesDone_, strokesFound_) + " 剩" + std::to_string(secondsLeft) + "秒";
}

void DrawingRun::report(bool now) {
    if (!state_.showProgress) return;
    const Clock::time_point at = Clock::now();
    if (!now && reported_ && at - lastReport_ < kProgressInterval) return;
    reported_ = true;
    lastReport_ = at;
    state_.showProgress(progressText());
}

}  // namespace drawtool
