#pragma once
// The drawing tool's program-wide state: a handful of variables owned by the window thread.
// The window keeps the control values current (slider, check boxes, speed field) and plugs its
// log in; the picture work and the tracer read them here, so no pixel loop calls back into
// the window.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/types.h"

namespace drawtool {

using platform::Point;

// A rectangle of screen pixels; an empty one contains nothing.
struct ScreenRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool contains(Point p) const {
        return p.x >= left && p.y >= top && p.x - left < width && p.y - top < height;
    }
};

struct DrawToolState {
    std::string picturePath;          // PicturePath; relative paths mean the working folder
    Point startPoint;                 // StartPoint: cursor at the last F4
    Point secondPoint;                // SecondPoint: cursor at the last Alt+2
    std::int32_t cancelRequested = 0; // CancelRequested: 1 after F2, cleared when a drawing ends
    std::int32_t strokeCount = 0;     // StrokeCount
    bool penIsDown = false;           // PenIsDown

    int threshold = 160;              // TrackBar1 position, 0..255
    bool hollow = false;              // chk1 镂空
    bool thin = false;                // chk2 细化
    bool quickDraw = false;           // chk3 秒画
    std::string speedText = "3";      // Edit3: milliseconds to wait before each traced pixel

    bool lineMode = false;            // strokes sent as straight segments, a vertex per frame
    bool failsafe = true;             // the player moving the mouse ends a drawing
    int frameMilliseconds = 16;       // one frame of the drawing surface (a pointer position each)
    std::int32_t pauseRequested = 0;  // 1 after F3 during a drawing, 0 after the next F3

    // Memo1: appends one line (UTF-8). Unset: lines go nowhere.
    std::function<void(const std::string&)> log;
    // The tool's own window on the screen, frame included; the drawing never clicks there.
    // Unset: no window of its own to keep clear.
    std::function<ScreenRect()> ownWindowArea;
    // Called between two moves of a stroke, where the window's events do not run: lets the
    // hotkeys in so that F3 reaches a stroke in progress. Unset: nothing.
    std::function<void()> pollHotKeys;
    // Called over and over while a drawing is paused: runs the window's events and waits a
    // little. Unset: lets pending events run and sleeps 10 ms.
    std::function<void()> waitWhilePaused;
    // The drawing's progress, for the status bar's second panel. Unset: shown nowhere.
    std::function<void(const std::string&)> showProgress;

    void appendLog(const std::string& line) const {
        if (log) log(line);
    }
};

}  // namespace drawtool
