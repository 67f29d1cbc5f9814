#include "platform/input.h"

#include "src/internal.h"

namespace platform {

Point cursorPosition() { return backend().cursorPosition(); }
void setCursorPosition(Point p) { backend().setCursorPosition(p); }
void pressLeftButton() { backend().pressLeftButton(); }
void releaseLeftButton() { backend().releaseLeftButton(); }
void waitMilliseconds(int milliseconds) { backend().waitMilliseconds(milliseconds); }

}  // namespace platform
