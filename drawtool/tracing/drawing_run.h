#pragma once
// What both drawing modes share while a drawing runs: the pause (F3), the failsafe that ends a
// drawing when the player moves the mouse, and the progress shown in the status bar.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "drawtool/state/drawtool_state.h"

namespace drawtool {

class DrawingRun {
public:
    // strokesFound and stepsFound: what the drawing will do (found before its first press);
    // millisecondsPerStep gives the time a step takes at the current speed.
    DrawingRun(DrawToolState& state, std::int32_t strokesFound, std::int64_t stepsFound,
                   std::function<int()> millisecondsPerStep);
    ~DrawingRun();
    DrawingRun(const DrawingRun&) = delete;
    DrawingRun& operator=(const DrawingRun&) = delete;

    // Moves the cursor and remembers where it was put.
    void moveTo(Point p);
    // Between two mouse actions: lets F3 in, pauses while it asks (button released, pressed
    // again at the same place on resume), picks the stroke up again where it stood when a stop
    // of the program let the button go, and looks whether the pointer is still where it was
    // put. False when the drawing ends now: the player moved the mouse, or F2 came while paused.
    // pressFrame waits between the move back and the press on resume, and after the press.
    bool betweenMoves(const std::function<void()>& pressFrame = {});
    // At a scan position, the button up: pauses while F3 asks. False when F2 came while paused.
    bool betweenStrokes();

    // What the status bar says before the strokes (a drawing in colour: which colour it is at).
    void setPhase(std::string phase);

    void stepDone();
    void strokeDone();
    // The drawing ended early by the failsafe; nothing more is to be drawn.
    bool ended() const { return ended_; }
    // The last word: the status bar's, and after a failsafe stop the log's, both after the
    // stroke it broke off has been counted.
    void finish();
    // Runs before the end of a pause (or of a stop of the program) presses the button again;
    // what it throws ends the drawing there, with the button up.
    void checkBeforePressingAgain(std::function<void()> check) { checkBeforePress_ = std::move(check); }

private:
    bool pause(const std::function<void()>& pressFrame);
    // Back to where the drawing stood, and the button down again when penDown.
    void resume(bool penDown, const std::function<void()>& pressFrame);
    bool pointerStaysPut() const;
    void report(bool now);
    std::string progressText() const;

    DrawToolState& state_;
    std::int32_t strokesFound_;
    std::int32_t strokesDone_ = 0;
    std::int64_t stepsLeft_;
    std::function<int()> millisecondsPerStep_;
    std::function<void()> checkBeforePress_;
    std::string phase_;
    bool put_ = false;  // the cursor has been put somewhere by this drawing
    Point lastPut_;
    bool ended_ = false;
    std::chrono::steady_clock::time_point lastReport_;
    bool reported_ = false;
};

// Lets go of the button when a drawing is left, whichever way it is left (an error thrown in the
// middle of a stroke included): the player's mouse never stays pressed after a drawing.
class ButtonUpOnLeaving {
public:
    explicit ButtonUpOnLeaving(DrawToolState& state) : state_(state) {}
    ~ButtonUpOnLeaving();
    ButtonUpOnLeaving(const ButtonUpOnLeaving&) = delete;
    ButtonUpOnLeaving& operator=(const ButtonUpOnLeaving&) = delete;

private:
    DrawToolState& state_;
};

}  // namespace drawtool
