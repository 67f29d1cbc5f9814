// The tests' side of the memory desktop's mouse: what was recorded, and the user's own moves.
#include <ostream>

#include "memory/memory_desktop.h"
#include "memory/memory_input.h"

namespace platform::memory {
namespace {
RecordedMouse& mouse() { return desktop().mouse; }
}  // namespace

std::ostream& operator<<(std::ostream& out, const InputEvent& event) {
    switch (event.kind) {
        case InputEvent::Kind::Move: out << "move"; break;
        case InputEvent::Kind::Press: out << "press"; break;
        case InputEvent::Kind::Release: out << "release"; break;
        // A wait has no position, so it returns here instead of reaching the shared coordinates
        // below.
        case InputEvent::Kind::Wait: return out << "wait(" << event.milliseconds << ")";
    }
    return out << "(" << event.point.x << "," << event.point.y << ")";
}

const std::vector<InputEvent>& recordedInput() { return mouse().events; }
InputCounts inputCounts() { return mouse().counts; }

// The cursor, a held button and the counting mode survive: a press after a clear is still recorded
// where the cursor last stood.
void clearRecordedInput() {
    RecordedMouse& m = mouse();
    m.events.clear();
    m.counts = {};
}

// Events already kept stay in the list when keeping is turned off, and the counts go on in either
// mode.
void setKeepInputEvents(bool keep) { mouse().keepEvents = keep; }

void placeCursor(Point p) { mouse().cursor = p; }

}  // namespace platform::memory
