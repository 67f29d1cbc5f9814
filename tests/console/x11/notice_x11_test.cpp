// The notice's end request on a real desktop: zorvex starts the console, the console reads
// "kzt.txt" from a loopback server, shows the message in a box of its own and, once the player
// has pressed OK, ends the drawing tool's process and nothing else (another program's TForm1
// window, made by this test, comes first in the desktop's order); the console ends with it.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <signal.h>
#include <unistd.h>

#include <memory>
#include <thread>

#include "common/text936.h"
#include "platform/backend.h"
#include "platform/windows.h"
#include "tests/console/x11/desktop_programs.h"
#include "tests/support/http_server.h"
#include "tests/support/xvfb_display.h"

namespace consolex11 {
namespace {

using namespace std::chrono_literals;

bool isMapped(Display* display, WindowHandle window) {
    XWindowAttributes attributes{};
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

TEST(NoticeOnTheDesktop, AnEndRequestEndsTheDrawingToolAfterThePlayersOK) {
    testsupport::XvfbDisplay xvfb(1280, 1024);
    platform::openBackend(platform::BackendKind::X11);
    becomeSubreaper();
    {
        ProgramFolder programs;
        testsupport::HttpServer server;
        server.add("/kzt.txt", testsupport::respond("1\r\n" + common::utf8ToCp936("再见") + "\r\n", "text/plain"));
        Display* display = XOpenDisplay(nullptr);
        ASSERT_TRUE(display);

        const WindowHandle foreign = makeForeignTForm1(60, 60);
        ASSERT_NE(waitForWindow([&] { return platform::findTopLevelWindow("TForm1") == foreign ? foreign : 0; }), 0u);

        auto zorvex = std::make_unique<RunningProgram>(
            programs.path() / "zorvex", programs.path(),
            std::map<std::string, std::string>{{"XDG_CONFIG_HOME", (programs.path() / "config").string()},
                                               {"ZORVEX_NOTICE_HOST", "127.0.0.1:" + std::to_string(server.port())}});
        const WindowHandle tool = waitForWindow([&] {
            for (WindowHandle w = platform::findChildWindow(0, 0); w; w = platform::findChildWindow(0, w))
                if (w != foreign && platform::windowClassName(w) == "TForm1") return w;
            return WindowHandle{0};
        });
        ASSERT_NE(tool, 0u) << "zorvex did not come up";
        const WindowHandle clientArea = waitForWindow([&] { return clientAreaOf(tool); });
        ASSERT_NE(clientArea, 0u);
        std::this_thread::sleep_for(500ms);

        // "启动游戏" in the question group starts the console.
        const Placement area = placementOf(clientArea);
        xdotool({"mousemove", std::to_string(area.screenX + 48), std::to_string(area.screenY + 280)});
        xdotool({"click", "1"});
        const WindowHandle console = waitForWindow([&] { return findDescendant(clientArea, "TPictaroConsole"); });
        ASSERT_NE(console, 0u) << "the console did not join the drawing tool";
        const pid_t consoleProcess = static_cast<pid_t>(platform::windowProcessId(console));
        ASSERT_GT(consoleProcess, 0);

        // Within a tick or two the box with the message is on screen; the drawing tool still runs.
        const WindowHandle box = waitForWindow(
            [&] {
                for (WindowHandle w = platform::findChildWindow(0, 0); w; w = platform::findChildWindow(0, w))
                    if (w != console && static_cast<pid_t>(platform::windowProcessId(w)) == consoleProcess &&
                        isMapped(display, w))
                        return w;
                return WindowHandle{0};
            },
            15s);
        ASSERT_NE(box, 0u) << "no message box";
        EXPECT_GE(server.requestCount("/kzt.txt"), 1);
        EXPECT_FALSE(zorvex->waitExit(300ms)) << "nothing ends before the player's OK";

        xdotool({"windowfocus", "--sync", std::to_string(box)});
        xdotool({"key", "Return"});
        EXPECT_TRUE(zorvex->waitExit(5s)) << "the drawing tool was not ended";
        EXPECT_TRUE(waitOrphan(consoleProcess, 5s)) << "the console ends with the drawing tool";
        EXPECT_TRUE(platform::isWindow(foreign)) << "another program's TForm1 is left alone";
        XCloseDisplay(display);
    }
    platform::closeBackend();
}

}  // namespace
}  // namespace consolex11
