#pragma once
// The recorded mouse of the memory desktop: every synthetic move, press, release and wait, in
// order, so a test compares a drawing with its exact expected sequence. Waits are recorded, not
// slept. The desktop's reset clears the record and puts the cursor at (0, 0).
#include <cstddef>
#include <ostream>
#include <vector>

#include "platform/types.h"
#include "memory/memory_entries.h"

namespace platform::memory {

struct InputEvent {
    enum class Kind { Move, Press, Release, Wait };
    Kind kind = Kind::Move;
    Point point;           // Move: the new position; Press, Release: where the cursor stood
    int milliseconds = 0;  // Wait

    static InputEvent move(int x, int y) { return {Kind::Move, {x, y}, 0}; }
    static InputEvent press(int x, int y) { return {Kind::Press, {x, y}, 0}; }
    static InputEvent release(int x, int y) { return {Kind::Release, {x, y}, 0}; }
    static InputEvent wait(int milliseconds) { return {Kind::Wait, {}, milliseconds}; }

    friend bool operator==(const InputEvent&, const InputEvent&) = default;
};

// "move(3,4)", "press(3,4)", "release(3,4)", "wait(5)": readable test failures.
std::ostream& operator<<(std::ostream& out, const InputEvent& event);

struct InputCounts {
    std::size_t moves = 0;
    std::size_t presses = 0;
    std::size_t releases = 0;
    std::size_t waits = 0;
};

// The events since the last clear, in order. Empty while only counting.
const std::vector<InputEvent>& recordedInput();
InputCounts inputCounts();
void clearRecordedInput();

// Keep every event (the default), or only count them: the benchmarks' cheap mode.
void setKeepInputEvents(bool keep);

// The user moving the mouse: the cursor stands at p, and nothing is recorded.
void placeCursor(Point p);

}  // namespace platform::memory
