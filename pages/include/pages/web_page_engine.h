#pragma once
// The web engine of the page control: Chromium through Qt WebEngine, in a library of its own
// (pages_web) that only the console links. Each control gets an off-the-record profile of its
// own (its own cookie store); each load a page in a view of the control's size that is never put
// on the screen, so that the page lays out as in the control and its pictures load as they come
// into view there. The page's scripts run. The page counts as loaded once its load has ended, no
// data request of its own is on its way, the pictures it shows in the view have come in and its
// set of pictures has not changed for a short while; the control's time-out bounds the wait (the
// page is then taken as it stands, and the outcome is TimedOut). Its live document is taken into
// the control's document model, its pictures are fetched again with the page's cookies and
// decoded by the layer's decoders, and the page-loaded notification is posted as the static
// engine posts it.
//
// Chromium starts with an empty page 250 ms after the control is made (the window thread's loop
// running), so that the first load costs what a later one does; its sandbox stays on unless the
// process runs as root (then it is off, and the error sink is told so once).
//
// Thread rule: the window thread, which must run Qt's event loop (QApplication or
// QGuiApplication); the pictures load on workers of their own.
#include <filesystem>

#include "pages/page_control.h"

namespace platform {

// Call in main() before the QApplication is made and before any other thread starts: Chromium
// needs contexts that share OpenGL, and its switches are set in the environment here.
//
// With a diagnostics log (made afresh, its folder too), what Chromium and Qt WebEngine say for
// developers (the engine's switches, Chromium's own lines and those of its helper processes,
// the pages' console messages) goes there instead of the terminal; the program's own messages
// (the error sink's default line, Qt's other messages) stay on the terminal. A log that cannot
// be made leaves everything where it was.
void prepareWebPageEngine(const std::filesystem::path& diagnosticsLog = {});

// The size of the console's browser control, which pages are laid out at.
inline constexpr int kPageViewWidth = 1050;
inline constexpr int kPageViewHeight = 1680;

// A new engine for one page control.
PageEngine webPageEngine(int viewWidth = kPageViewWidth, int viewHeight = kPageViewHeight);

}  // namespace platform
