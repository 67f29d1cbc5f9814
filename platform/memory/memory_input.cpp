#include "memory/memory_input.h"

#include "memory/memory_desktop.h"

namespace platform::memory {
namespace {
RecordedMouse& mouse() { return desktop().mouse; }

void record(RecordedMouse& m, const InputEvent& event) {
    if (m.keepEvents) m.events.push_back(event);
}
}  // namespace

bool leftButtonHeld() { return mouse().held; }

Point cursorPosition() { return mouse().cursor; }

void setCursorPosition(Point p) {
    RecordedMouse& m = mouse();
    m.cursor = p;
    ++m.counts.moves;
    record(m, InputEvent::move(p.x, p.y));
}

void pressLeftButton() {
    RecordedMouse& m = mouse();
    // Dropped as the real desktop drops it: nothing reaches the screen.
    if (m.pressesHeldBack) return;
    m.held = true;
    ++m.counts.presses;
    record(m, InputEvent::press(m.cursor.x, m.cursor.y));
}

void releaseLeftButton() {
    RecordedMouse& m = mouse();
    m.held = false;
    ++m.counts.releases;
    record(m, InputEvent::release(m.cursor.x, m.cursor.y));
}

void releaseHeldButtonForExit() {
    // releaseLeftButton records a release even when nothing is held, hence the check.
    if (mouse().held) releaseLeftButton();
}

// Stopping lets go of a held button where the cursor stands. Pressed at (3,4) and then stopped,
// the record reads press(3,4), release(3,4); further presses add nothing until this is called with
// false.
void holdBackPresses(bool stopped) {
    mouse().pressesHeldBack = stopped;
    if (stopped && mouse().held) releaseLeftButton();
}

void waitMilliseconds(int milliseconds) {
    // A wait of 0 or less is no wait at all, so it leaves no trace.
    if (milliseconds <= 0) return;
    RecordedMouse& m = mouse();
    ++m.counts.waits;
    record(m, InputEvent::wait(milliseconds));
}

}  // namespace platform::memory
