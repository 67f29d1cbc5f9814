#pragma once
// The web engine of the page control: Chromium through Qt WebEngine, in a library of its own
// (platform_web) that only the console links. Each control gets a page with no view and an
// off-the-record profile of its own (its own cookie store); the page's scripts run. When the page
// has loaded and gone quiet (no new network request for a short while, bounded by the control's
// time-out), its live document is taken into the control's document model, its pictures are
// fetched again with the page's cookies and decoded by the layer's decoders, and the page-loaded
// notification is posted as the static engine posts it.
//
// Chromium itself starts lazily, at a control's first navigate(); its sandbox stays on unless
// the process runs as root (then it is off, and the error sink is told so once).
//
// Thread rule: the window thread, which must run Qt's event loop (QApplication or
// QGuiApplication); the pictures load on workers of their own.
#include "platform/page_control.h"

namespace platform {

// Call in main() before the QApplication is made: Chromium needs contexts that share OpenGL.
void prepareWebPageEngine();

// A new engine for one page control.
PageEngine webPageEngine();

}  // namespace platform
