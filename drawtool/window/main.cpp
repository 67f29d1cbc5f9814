// zorvex: the drawing tool.
#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "drawtool/window/application.h"
#include "drawtool/window/button_release_on_exit.h"
#include "drawtool/window/form1.h"
#include "drawtool/window/platform_event_pump.h"
#include "platform/backend.h"
#include "platform/errors.h"
#include "platform/toolkit_windows.h"

int main(int argc, char** argv) {
    drawtool::releaseHeldButtonOnExit();
    // The tool drives the X11 desktop in screen pixels.
    platform::prepareToolkitForDesktop();
    drawtool::TApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zorvex"));
    try {
        platform::openBackend(platform::BackendKind::X11);
    } catch (const platform::PlatformError& error) {
        std::fprintf(stderr, "zorvex: %s\n", error.what());
        return 1;
    }
    int result = 0;
    {
        drawtool::PlatformEventPump pump;
        drawtool::TForm1 form1;
        form1.CreateOverlay();  // Form2 stays hidden until a screen cut
        form1.show();
        result = QApplication::exec();
    }
    platform::closeBackend();
    return result;
}
