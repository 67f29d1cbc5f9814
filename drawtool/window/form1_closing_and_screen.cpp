// The main window on a shared desktop: closing it during a drawing, and a screen that changes size.
#include <QCloseEvent>

#include "drawtool/window/form1.h"

namespace drawtool {

void TForm1::closeEvent(QCloseEvent* event) {
    // The window goes now; the drawing stops at its next scan position (as after F2) and the
    // program ends when it has returned.
    if (drawing_) state.cancelRequested = 1;
    QMainWindow::closeEvent(event);
}

void TForm1::keepOnScreen(platform::ScreenSize size) {
    const QRect frame = frameGeometry();
    const int left = std::max(0, std::min(frame.x(), size.width - frame.width()));
    const int top = std::max(0, std::min(frame.y(), size.height - frame.height()));
    if (left != frame.x() || top != frame.y()) move(left, top);
}

}  // namespace drawtool
