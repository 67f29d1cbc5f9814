#include "page/web/web_engine_start.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <cstdlib>
#include <mutex>
#include <string>

#include "platform/errors.h"
#include "platform/web_page_engine.h"

namespace platform {

namespace {

bool runsAsRoot() { return ::geteuid() == 0; }

}  // namespace

// The environment is only written here, before any thread of the program runs: a worker that
// reads it (a fetch's proxy settings) must never meet a write.
void prepareWebPageEngine() {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // The pages' views are never looked at: Qt's software scene graph costs no OpenGL context.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    // The page is never shown: nothing is gained from the GPU, and a desktop without one (or a
    // virtual one) must not make the page fail. Flags the user set come first.
    std::string flags;
    if (const char* own = std::getenv("QTWEBENGINE_CHROMIUM_FLAGS")) flags = own;
    for (const char* flag : {"--disable-gpu", "--disable-gpu-compositing"})
        if (flags.find(flag) == std::string::npos) flags += std::string(flags.empty() ? "" : " ") + flag;
    ::setenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.c_str(), 1);
    // Chromium's sandbox cannot run for root; everyone else keeps it.
    if (runsAsRoot()) ::setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
}

}  // namespace platform

namespace platform::page {

void startWebEngineOnce() {
    static std::once_flag started;
    std::call_once(started, [] {
        if (runsAsRoot()) reportError("page engine: running as root, so Chromium's sandbox is off");
    });
}

}  // namespace platform::page
