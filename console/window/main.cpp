// Pictaro: the game console.
#include <QApplication>
#include <cstdio>

#include "console/window/console_window.h"
#include "drawtool/window/platform_event_pump.h"
#include "platform/backend.h"
#include "platform/errors.h"
#include "platform/toolkit_windows.h"
#include "platform/web_page_engine.h"

int main(int argc, char** argv) {
    // The console places itself by screen pixels on the X11 desktop.
    platform::prepareToolkitForDesktop();
    platform::prepareWebPageEngine();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pictaro"));
    // The program runs until the console window is gone, whatever the service window does.
    QApplication::setQuitOnLastWindowClosed(false);
    try {
        platform::openBackend(platform::BackendKind::X11);
    } catch (const platform::PlatformError& error) {
        std::fprintf(stderr, "Pictaro: %s\n", error.what());
        return 1;
    }
    {
        drawtool::PlatformEventPump pump;
        console::ConsoleOptions options;
        // Chromium starts at the first search, not with the window.
        options.webPageEngine = platform::webPageEngine;
        console::ConsoleWindow window(std::move(options));
        QObject::connect(&window, &console::ConsoleWindow::closed, &application, &QApplication::quit);
        window.show();
        QApplication::exec();
    }
    platform::closeBackend();
    return 0;
}
