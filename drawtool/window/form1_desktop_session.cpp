// The main window on a Wayland desktop: what works there said once at start, and F4 refused
// where no drawing can arrive.
#include "drawtool/window/form1.h"
#include "drawtool/window/session_texts.h"
#include "platform/input.h"
#include "platform/session.h"

namespace drawtool {

void TForm1::noteDesktopSession() {
    session_ = platform::desktopSession();
    const QString notice = texts::sessionNotice(session_);
    if (!notice.isEmpty()) state.appendLog(notice.toStdString());
}

bool TForm1::startPointReachable() {
    // On an ordinary X11 desktop the bare desktop is a place like any other. Through XWayland
    // nothing under the pointer but the root means a window of the compositor's own (a native
    // Wayland browser): no press of ours arrives there, and a drawing would be reported done
    // while nothing was drawn.
    if (!platform::reachesOnlyXWindows(session_) || platform::windowUnderPointer() != 0) return true;
    state.appendLog(texts::unreachableStartNotice().toStdString());
    setStatus(texts::kUnreachableStartStatus);
    return false;
}

}  // namespace drawtool
