#include "page/web/web_engine_start.h"

#include <unistd.h>

#include <QCoreApplication>
#include <cstdlib>
#include <mutex>
#include <string>

#include "platform/errors.h"
#include "platform/web_page_engine.h"

namespace platform {

void prepareWebPageEngine() { QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts); }

}  // namespace platform

namespace platform::page {

void startWebEngineOnce() {
    static std::once_flag started;
    std::call_once(started, [] {
        // The page is never shown: nothing is gained from the GPU, and a desktop without one
        // (or a virtual one) must not make the page fail. Flags the user set come first.
        std::string flags;
        if (const char* own = std::getenv("QTWEBENGINE_CHROMIUM_FLAGS")) flags = own;
        for (const char* flag : {"--disable-gpu", "--disable-gpu-compositing"})
            if (flags.find(flag) == std::string::npos) flags += std::string(flags.empty() ? "" : " ") + flag;
        ::setenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.c_str(), 1);
        // Chromium's sandbox cannot run for root; everyone else keeps it.
        if (::geteuid() == 0) {
            ::setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
            reportError("page engine: running as root, so Chromium's sandbox is off");
        }
    });
}

}  // namespace platform::page
