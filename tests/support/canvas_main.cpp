// canvas: a drawing surface for the X11 tests. It paints every segment the pointer moves while
// button 1 is held, counts the pointer's motion events and saves what it holds as a 24-bit BMP.
//
// Command line:
//     canvas X Y WIDTH HEIGHT OUTPUT.bmp [managed] [frame=MS]
// opens a WIDTH x HEIGHT window at screen position (X, Y) on $DISPLAY. By default the window is
// override-redirect, so it lands exactly there with or without a window manager, and it asks for
// every pointer motion. With "managed" it is an ordinary top-level window that a window manager
// frames and places (asked for (X, Y)), and it asks for motion only while a button is held, as
// many drawing programs do. Once it is mapped the program prints
// "ready <window id> <left> <top>" on standard output: the id in decimal and the screen position
// of the window's inside, where picture pixel (0, 0) lies.
//
// Painting: a press of button 1 paints the pixel under the pointer; each motion event while the
// button is held paints the straight segment from the previous position to the new one, both
// ends included; the release paints the segment to where it happens. Window coordinates are the
// picture's coordinates; the picture starts white and painting is black.
//
// With "frame=MS" the canvas takes the pointer once per frame of MS milliseconds, as a browser's
// page gets one pointer move per frame: the motion events of a frame are merged into their last
// position, which is joined to the previous one when the frame ends. A press or a release first
// takes the frame's pending position, as browsers deliver the moves queued before a button event.
// The motion count and files still list every motion event the server sent.
//
// Commands, one per line on standard input, each answered by one line on standard output after
// every event the server sent before the command has been handled:
//     save            writes OUTPUT.bmp             -> "saved <motion count>"
//     count                                         -> "motions <motion count>"
//     motions FILE    writes every motion event's root position as "x y" lines, in order of
//                     arrival                       -> "written <motion count>"
//     events FILE     writes every button 1 press, release and motion as "press|release|motion
//                     x y" lines (root positions), in order of arrival -> "written <event count>"
//     clear           a white picture, count 0      -> "cleared"
//     quit            (or end of input) saves OUTPUT.bmp and exits 0
// SIGUSR1 saves OUTPUT.bmp (answering "saved <motion count>"); SIGTERM and SIGINT save and exit.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "common/bmp.h"
#include "common/picture.h"
#include "tests/support/canvas_line.h"

namespace {
volatile std::sig_atomic_t saveRequested = 0;
volatile std::sig_atomic_t exitRequested = 0;

void onSignal(int signal) {
    if (signal == SIGUSR1)
        saveRequested = 1;
    else
        exitRequested = 1;
}

struct Canvas {
    Display* display = nullptr;
    Window window = 0;
    GC gc = nullptr;
    common::Picture picture;
    std::string output;
    bool held = false;
    int lastX = 0, lastY = 0;
    std::vector<std::pair<int, int>> motions;
    struct Event {
        const char* kind;
        int x, y;
    };
    std::vector<Event> events;
    // Frame mode: the frame's length (0: every motion event is taken), and its merged position.
    int frameMilliseconds = 0;
    bool motionPending = false;
    int pendingX = 0, pendingY = 0;

    // Joins the position merged in this frame to the last one.
    void takePendingMotion() {
        if (!motionPending) return;
        motionPending = false;
        if (!held) return;
        paintSegment(lastX, lastY, pendingX, pendingY);
        lastX = pendingX;
        lastY = pendingY;
    }

    void paintPoint(int x, int y) {
        if (!picture.contains(x, y)) return;
        picture.setPixel(x, y, common::kBlack);
    }

    // Both ends included, every step to an 8-neighbour.
    void paintSegment(int x0, int y0, int x1, int y1) {
        testsupport::forEachCanvasLinePixel(x0, y0, x1, y1, [this](int x, int y) { paintPoint(x, y); });
        XDrawLine(display, window, gc, lastX, lastY, x1, y1);
    }

    void handle(XEvent& event) {
        switch (event.type) {
            case ButtonPress:
                if (event.xbutton.button != Button1) break;
                takePendingMotion();
                held = true;
                events.push_back({"press", event.xbutton.x_root, event.xbutton.y_root});
                lastX = event.xbutton.x;
                lastY = event.xbutton.y;
                paintPoint(lastX, lastY);
                XDrawPoint(display, window, gc, lastX, lastY);
                break;
            case ButtonRelease:
                if (event.xbutton.button != Button1 || !held) break;
                takePendingMotion();
                events.push_back({"release", event.xbutton.x_root, event.xbutton.y_root});
                paintSegment(lastX, lastY, event.xbutton.x, event.xbutton.y);
                held = false;
                break;
            case MotionNotify:
                motions.push_back({event.xmotion.x_root, event.xmotion.y_root});
                events.push_back({"motion", event.xmotion.x_root, event.xmotion.y_root});
                if (frameMilliseconds > 0) {
                    motionPending = true;
                    pendingX = event.xmotion.x;
                    pendingY = event.xmotion.y;
                } else if (held) {
                    paintSegment(lastX, lastY, event.xmotion.x, event.xmotion.y);
                    lastX = event.xmotion.x;
                    lastY = event.xmotion.y;
                }
                break;
            case Expose:
                if (event.xexpose.count == 0) redraw();
                break;
            default: break;
        }
    }

    void redraw() {
        XClearWindow(display, window);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (picture.pixel(x, y) == common::kBlack) XDrawPoint(display, window, gc, x, y);
    }

    void drain() {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            handle(event);
        }
    }

    // Every event the server sent before this point is handled when this returns.
    void catchUp() {
        XSync(display, False);
        drain();
        takePendingMotion();  // a test asks after the drawing: its last frame has ended
    }

    void save() { common::writeBmpFile(output, picture); }
};

void reply(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// Returns false when the program should end.
bool command(Canvas& canvas, const std::string& line) {
    canvas.catchUp();
    const std::string count = std::to_string(canvas.motions.size());
    if (line == "save") {
        canvas.save();
        reply("saved " + count);
    } else if (line == "count") {
        reply("motions " + count);
    } else if (line.rfind("motions ", 0) == 0) {
        std::ofstream out(line.substr(8));
        for (auto [x, y] : canvas.motions) out << x << ' ' << y << '\n';
        out.close();  // whole on disk before the answer lets the test read it
        reply("written " + count);
    } else if (line.rfind("events ", 0) == 0) {
        std::ofstream out(line.substr(7));
        for (const auto& e : canvas.events) out << e.kind << ' ' << e.x << ' ' << e.y << '\n';
        out.close();
        reply("written " + std::to_string(canvas.events.size()));
    } else if (line == "clear") {
        canvas.picture = common::Picture(canvas.picture.width(), canvas.picture.height());
        canvas.motions.clear();
        canvas.events.clear();
        canvas.held = false;
        canvas.redraw();
        reply("cleared");
    } else if (line == "quit") {
        return false;
    } else {
        reply("unknown command");
    }
    return true;
}
}  // namespace

int main(int argc, char** argv) {
    bool managed = false;
    int frameMilliseconds = 0;
    bool usage = argc < 6;
    for (int i = 6; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "managed")
            managed = true;
        else if (option.rfind("frame=", 0) == 0 && std::atoi(option.c_str() + 6) > 0)
            frameMilliseconds = std::atoi(option.c_str() + 6);
        else
            usage = true;
    }
    if (usage) {
        std::fprintf(stderr, "usage: %s X Y WIDTH HEIGHT OUTPUT.bmp [managed] [frame=MS]\n", argv[0]);
        return 2;
    }
    const int left = std::atoi(argv[1]), top = std::atoi(argv[2]);
    const int width = std::atoi(argv[3]), height = std::atoi(argv[4]);
    if (width <= 0 || height <= 0) {
        std::fprintf(stderr, "canvas: the size must be positive\n");
        return 2;
    }

    Canvas canvas;
    canvas.frameMilliseconds = frameMilliseconds;
    canvas.output = argv[5];
    canvas.picture = common::Picture(width, height);
    canvas.display = XOpenDisplay(nullptr);
    if (!canvas.display) {
        std::fprintf(stderr, "canvas: cannot open display\n");
        return 1;
    }
    Display* d = canvas.display;
    const int screen = DefaultScreen(d);
    XSetWindowAttributes attributes{};
    attributes.override_redirect = managed ? False : True;
    attributes.background_pixel = WhitePixel(d, screen);
    attributes.event_mask = ButtonPressMask | ButtonReleaseMask |
                            (managed ? ButtonMotionMask : PointerMotionMask) | ExposureMask |
                            StructureNotifyMask;
    canvas.window = XCreateWindow(d, RootWindow(d, screen), left, top, width, height, 0,
                                  CopyFromParent, InputOutput, CopyFromParent,
                                  CWOverrideRedirect | CWBackPixel | CWEventMask, &attributes);
    XStoreName(d, canvas.window, "canvas");
    if (managed) {
        // Asked for its place and a fixed size, as a program that remembers its window does.
        XSizeHints* hints = XAllocSizeHints();
        hints->flags = USPosition | USSize | PMinSize | PMaxSize;
        hints->x = left;
        hints->y = top;
        hints->width = hints->min_width = hints->max_width = width;
        hints->height = hints->min_height = hints->max_height = height;
        XSetWMNormalHints(d, canvas.window, hints);
        XFree(hints);
        XClassHint classHint{const_cast<char*>("canvas"), const_cast<char*>("Canvas")};
        XSetClassHint(d, canvas.window, &classHint);
    }
    canvas.gc = XCreateGC(d, canvas.window, 0, nullptr);
    XSetForeground(d, canvas.gc, BlackPixel(d, screen));
    XMapRaised(d, canvas.window);
    for (;;) {
        XEvent event;
        XNextEvent(d, &event);
        if (event.type == MapNotify && event.xmap.window == canvas.window) break;
    }
    XSync(d, False);
    // A window manager has framed and placed the window before it mapped it.
    int insideLeft = 0, insideTop = 0;
    Window child = 0;
    XTranslateCoordinates(d, canvas.window, RootWindow(d, screen), 0, 0, &insideLeft, &insideTop,
                          &child);

    std::signal(SIGUSR1, onSignal);
    std::signal(SIGTERM, onSignal);
    std::signal(SIGINT, onSignal);
    reply("ready " + std::to_string(canvas.window) + " " + std::to_string(insideLeft) + " " +
          std::to_string(insideTop));

    std::string pending;
    bool inputOpen = true;
    using Clock = std::chrono::steady_clock;
    const auto frame = std::chrono::milliseconds(frameMilliseconds);
    Clock::time_point frameEnd = Clock::now() + frame;
    while (!exitRequested) {
        int timeout = 100;
        if (frameMilliseconds > 0) {
            // The frame that ended takes the position of the events read before its end.
            const Clock::time_point now = Clock::now();
            if (now >= frameEnd) {
                canvas.takePendingMotion();
                // Frames keep their beat; one that was missed is not made up.
                while (frameEnd <= now) frameEnd += frame;
            }
            timeout = static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(frameEnd - now).count());
        }
        canvas.drain();
        if (saveRequested) {
            saveRequested = 0;
            canvas.catchUp();
            canvas.save();
            reply("saved " + std::to_string(canvas.motions.size()));
        }
        pollfd fds[2] = {{ConnectionNumber(d), POLLIN, 0}, {0, POLLIN, 0}};
        if (poll(fds, inputOpen ? 2 : 1, timeout) < 0) continue;  // a signal: look at the flags
        if (inputOpen && (fds[1].revents & (POLLIN | POLLHUP))) {
            char buffer[4096];
            const ssize_t n = read(0, buffer, sizeof buffer);
            if (n <= 0) break;  // end of input
            pending.append(buffer, static_cast<std::size_t>(n));
            std::size_t end;
            bool keepGoing = true;
            while (keepGoing && (end = pending.find('\n')) != std::string::npos) {
                keepGoing = command(canvas, pending.substr(0, end));
                pending.erase(0, end + 1);
            }
            if (!keepGoing) break;
        }
    }
    canvas.catchUp();
    canvas.save();
    XCloseDisplay(d);
    return 0;
}
