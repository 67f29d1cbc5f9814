// The render window on a real X server: an unmapped child of class "Internet Explorer_Server"
// that serves the loaded page's document.
#include <gtest/gtest.h>

#include <X11/Xutil.h>
#include <poll.h>

#include <chrono>
#include <thread>

#include "pages/page_control.h"
#include "platform/backend.h"
#include "platform/event_source.h"
#include "platform/page_documents.h"
#include "tests/support/http_server.h"
#include "tests/support/x11_backend_environment.h"
#include "x11/x11_connection.h"

namespace {

using namespace std::chrono_literals;

testing::Environment* const environment = testing::AddGlobalTestEnvironment(new testsupport::X11BackendEnvironment);

// What another client of the server sees of a window.
struct Seen {
    bool exists = false;
    bool mapped = false;
    Window parent = 0;
    std::string className;
};

// Looks through a connection of its own, so it sees only what has reached the server, not requests
// still buffered on the layer's connection. If that connection cannot be opened, the defaults come
// back, as for a missing window.
Seen inspect(Window window) {
    Seen seen;
    Display* other = XOpenDisplay(nullptr);
    if (!other) return seen;
    XWindowAttributes attributes;
    // The handler is process-wide: the layer's own goes back afterwards.
    auto layerHandler = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    // A destroyed window raises BadWindow. As the handler above ignores it, the call just returns
    // zero and exists stays false.
    if (XGetWindowAttributes(other, window, &attributes)) {
        seen.exists = true;
        // A window mapped under an unmapped ancestor is IsUnviewable, which counts as mapped here;
        // a test for IsViewable would miss it.
        seen.mapped = attributes.map_state != IsUnmapped;
        Window root, parent, *children = nullptr;
        unsigned count = 0;
        if (XQueryTree(other, window, &root, &parent, &children, &count)) seen.parent = parent;
        if (children) XFree(children);
        XClassHint hint{};
        if (XGetClassHint(other, window, &hint)) {
            seen.className = hint.res_class ? hint.res_class : "";
            XFree(hint.res_name);
            XFree(hint.res_class);
        }
    }
    XCloseDisplay(other);
    // Put back only after the close, so that an error arriving while the connection shuts down
    // still meets the silent handler.
    XSetErrorHandler(layerHandler);
    return seen;
}

TEST(PageControlOnX11, RenderWindowIsAnUnmappedServerClassChild) {
    Display* display = platform::x11::display();
    Window browser = XCreateSimpleWindow(display, platform::x11::root(), 0, 0, 200, 100, 0, 0, 0);
    XMapWindow(display, browser);
    XSync(display, False);
    Window renderWindow;
    {
        platform::PageControl control(static_cast<platform::WindowHandle>(browser));
        renderWindow = control.window();
        ASSERT_NE(renderWindow, 0u);
        Seen seen = inspect(renderWindow);
        EXPECT_TRUE(seen.exists);
        EXPECT_FALSE(seen.mapped);
        EXPECT_EQ(seen.parent, browser);
        EXPECT_EQ(seen.className, "Internet Explorer_Server");

        platform::PageControl topLevel;
        EXPECT_EQ(inspect(topLevel.window()).parent, platform::x11::root());
    }
    // Checked while the browser window still exists: destroying a parent destroys its children
    // too, so after the next call this would prove nothing about the control.
    EXPECT_FALSE(inspect(renderWindow).exists);
    XDestroyWindow(display, browser);
    XSync(display, False);
}

TEST(PageControlOnX11, AVanishedParentGivesNoWindowAndNoCrash) {
    Display* display = platform::x11::display();
    Window gone = XCreateSimpleWindow(display, platform::x11::root(), 0, 0, 10, 10, 0, 0, 0);
    // This leaves an id that was valid once but names no window; the sync makes sure the server
    // has carried out the destruction before the control uses it.
    XDestroyWindow(display, gone);
    XSync(display, False);
    platform::PageControl control(static_cast<platform::WindowHandle>(gone));
    EXPECT_EQ(control.window(), 0u);
}

TEST(PageControlOnX11, LoadedDocumentIsServedThroughThePageDocumentRequest) {
    testsupport::HttpServer server;
    // The server is given no a.png, and the page has to count as loaded all the same.
    server.add("/page.html", testsupport::respond("<img src=a.png>"));
    platform::PageControl control;
    EXPECT_EQ(platform::answerPageDocumentRequest(control.window()), 0u);
    bool loaded = false;
    control.setPageLoadedHandler([&](const std::string&) { loaded = true; });
    control.navigate(server.url("/page.html"));
    // The worker wakes the window thread through the X connection.
    auto end = std::chrono::steady_clock::now() + 20s;
    // Each poll waits at most 100 ms, so the deadline is looked at again even when no event comes,
    // and events are dispatched whether or not poll reported any.
    while (!loaded && std::chrono::steady_clock::now() < end) {
        pollfd fd{platform::eventSourceFd(), POLLIN, 0};
        ::poll(&fd, 1, 100);
        platform::dispatchPlatformEvents();
    }
    ASSERT_TRUE(loaded);
    platform::ObjectRef document = platform::objectFromToken(platform::answerPageDocumentRequest(control.window()));
    ASSERT_TRUE(document);
    EXPECT_EQ(document, control.document());
    EXPECT_EQ(platform::getProperty(document, "location").toText(), server.url("/page.html"));
    platform::ObjectRef images = platform::getProperty(document, "images").toObject();
    // getAttribute gives the address as the page wrote it, not resolved against the page's
    // location.
    EXPECT_EQ(platform::callMethod(platform::callMethod(images, "item", {0.0}).toObject(), "getAttribute", {"src"}).toText(), "a.png");
}

}  // namespace
