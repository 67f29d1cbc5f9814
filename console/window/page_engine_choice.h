#pragma once
// Which engine loads the console's results pages: the setting page_engine, "web" (Chromium, which
// runs the page's scripts as a player's browser does; the default) or "static" (no scripts).
#include <functional>

#include "common/settings.h"
#include "pages/page_control.h"

namespace console {

// makeWeb makes the web engine; without it (a program that does not link Chromium) the static
// engine loads. An unknown value is reported through the error sink and the default is used.
platform::PageEngine choosePageEngine(const common::Settings& settings,
                                      const std::function<platform::PageEngine()>& makeWeb);

}  // namespace console
