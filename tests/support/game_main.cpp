// game: plays the web game's part for the recognition tests. A window whose WM_CLASS class is
// given on the command line (so tests can try "FlashPlayer" in other letter cases and inside
// longer names), showing the pale yellow (#fef89a) question field with the line "题目：" + a
// word at the question area of either edition, and the give-up button picture in the give-up
// area while told to show it.
//
// Command line, each argument KEY=VALUE or a bare flag:
//     class=NAME       WM_CLASS class (default "GameFlashPlayerView")
//     edition=web|qq   which edition's areas are drawn (default web)
//     word=WORD        the question word, UTF-8 (default none: the line shows "题目：" alone)
//     x=X y=Y          screen position (default 0 0)
//     giveup=FILE      the give-up button picture (a BMP file); without it the button never shows
//     font=FILE family=NAME size=PX antialias   the question line's face (default the default
//                      dictionary's: WenQuanYi Zen Hei Sharp's 12-pixel bitmaps, no anti-aliasing)
//     managed          an ordinary top-level window that a window manager frames; by default
//                      it is override-redirect and lands exactly at (X, Y)
//     inner            the game is drawn in a child window without a class of its own, as a
//                      plugin's window sits inside its browser window
// Once mapped it prints "ready <top-level id> <drawn window id> <left> <top>": ids in decimal
// and the screen position of the drawn window's inside.
//
// Commands, one per line on standard input, each answered "ok" once the window shows the change
// (or "error <why>"):
//     word WORD        a new question word ("word" alone: none)
//     giveup show|hide
//     edition web|qq
//     quit             (or end of input) exits 0
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/bmp.h"
#include "common/picture.h"
#include "common/text936.h"
#include "console/plugin/builder/line_renderer.h"

namespace {

constexpr int kWidth = 900;
constexpr int kHeight = 240;
constexpr common::Colour kField = 0x9AF8FE;       // #fef89a as 0x00BBGGRR
constexpr common::Colour kBackground = 0x705030;  // the game's dark frame around the field
constexpr common::Colour kInk = common::kBlack;

struct Area {
    int x1, y1, x2, y2;
};
struct Edition {
    Area question, giveUp;
};
constexpr Edition kWebEdition{{402, 138, 595, 160}, {595, 135, 647, 161}};
constexpr Edition kQqEdition{{589, 135, 775, 159}, {792, 140, 824, 158}};

struct Game {
    Display* display = nullptr;
    Window top = 0, drawn = 0;
    GC gc = nullptr;
    XImage* image = nullptr;
    common::Picture picture{kWidth, kHeight};
    std::vector<std::uint32_t> xPixels = std::vector<std::uint32_t>(kWidth * kHeight);
    std::optional<plugin::builder::LineRenderer> face;
    common::Picture giveUp;
    bool web = true;
    bool showGiveUp = false;
    std::string word;

    const Edition& edition() const { return web ? kWebEdition : kQqEdition; }

    void compose() {
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) picture.setPixel(x, y, kBackground);
        // The field reaches past both areas of the edition, as the game's panel does.
        const Edition& e = edition();
        const int left = e.question.x1 - 12, top = std::min(e.question.y1, e.giveUp.y1) - 8;
        const int right = e.giveUp.x2 + 12, bottom = std::max(e.question.y2, e.giveUp.y2) + 8;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) picture.setPixel(x, y, kField);
        const Area& q = e.question;
        const int lineTop = q.y1 + (q.y2 - q.y1 - face->cellHeight()) / 2;
        face->draw(picture, q.x1 + 3, lineTop, common::utf8ToCp936("题目：" + word), kInk);
        if (showGiveUp && !giveUp.empty()) {
            const Area& g = e.giveUp;
            const int gx = g.x1 + std::max(0, (g.x2 - g.x1 - giveUp.width()) / 2);
            const int gy = g.y1 + std::max(0, (g.y2 - g.y1 - giveUp.height()) / 2);
            for (int y = 0; y < giveUp.height(); ++y)
                for (int x = 0; x < giveUp.width(); ++x)
                    if (picture.contains(gx + x, gy + y)) picture.setPixel(gx + x, gy + y, giveUp.pixel(x, y));
        }
        for (int i = 0; i < kWidth * kHeight; ++i) {
            const common::Colour c = picture.data()[i];
            xPixels[i] = ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
        }
    }

    void paint() {
        XPutImage(display, drawn, gc, image, 0, 0, 0, 0, kWidth, kHeight);
        XSync(display, False);
    }

    void drain() {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == Expose && event.xexpose.count == 0) paint();
        }
    }
};

void reply(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// Returns false when the program should end.
bool command(Game& game, const std::string& line) {
    const std::string verb = line.substr(0, line.find(' '));
    const std::string rest = line.size() > verb.size() ? line.substr(verb.size() + 1) : std::string();
    if (verb == "quit") return false;
    if (verb == "word") {
        game.word = rest;
    } else if (verb == "giveup" && (rest == "show" || rest == "hide")) {
        game.showGiveUp = rest == "show";
    } else if (verb == "edition" && (rest == "web" || rest == "qq")) {
        game.web = rest == "web";
    } else {
        reply("error unknown command: " + line);
        return true;
    }
    game.compose();
    game.paint();
    reply("ok");
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::map<std::string, std::string> options{{"class", "GameFlashPlayerView"}, {"edition", "web"}, {"x", "0"}, {"y", "0"}};
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const auto equals = argument.find('=');
        options[argument.substr(0, equals)] = equals == std::string::npos ? "1" : argument.substr(equals + 1);
    }

    Game game;
    std::string error;
    if (options.count("font") || options.count("family") || options.count("size") || options.count("antialias")) {
        auto face = plugin::builder::FontFace::openFamily(
            options.count("font") ? options["font"] : plugin::builder::kDefaultFontFile,
            options.count("family") ? options["family"] : plugin::builder::kDefaultFontFamily, &error);
        const int size = options.count("size") ? std::atoi(options["size"].c_str()) : plugin::builder::kDefaultPixelSize;
        if (face && face->setPixelSize(size, &error)) game.face.emplace(std::move(*face), options.count("antialias") > 0);
    } else {
        game.face = plugin::builder::LineRenderer::openDefault(&error);
    }
    if (!game.face) {
        std::fprintf(stderr, "game: %s\n", error.c_str());
        return 2;
    }
    if (options.count("giveup")) {
        try {
            game.giveUp = common::readBmpFile(options["giveup"]);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "game: the give-up picture: %s\n", e.what());
            return 2;
        }
    }
    game.web = options["edition"] != "qq";
    game.word = options["word"];
    const bool managed = options.count("managed") > 0;

    game.display = XOpenDisplay(nullptr);
    if (!game.display) {
        std::fprintf(stderr, "game: cannot open display\n");
        return 1;
    }
    Display* d = game.display;
    const int screen = DefaultScreen(d);
    if (DefaultDepth(d, screen) < 24) {
        std::fprintf(stderr, "game: needs a true-colour screen\n");
        return 1;
    }
    XSetWindowAttributes attributes{};
    attributes.override_redirect = managed ? False : True;
    attributes.background_pixel = BlackPixel(d, screen);
    attributes.event_mask = ExposureMask | StructureNotifyMask;
    game.top = XCreateWindow(d, RootWindow(d, screen), std::atoi(options["x"].c_str()),
                             std::atoi(options["y"].c_str()), kWidth, kHeight, 0, CopyFromParent, InputOutput,
                             CopyFromParent, CWOverrideRedirect | CWBackPixel | CWEventMask, &attributes);
    XStoreName(d, game.top, "game");
    std::string instance = "game", klass = options["class"];
    XClassHint classHint{instance.data(), klass.data()};
    XSetClassHint(d, game.top, &classHint);
    if (managed) {
        XSizeHints* hints = XAllocSizeHints();
        hints->flags = USPosition | USSize | PMinSize | PMaxSize;
        hints->x = std::atoi(options["x"].c_str());
        hints->y = std::atoi(options["y"].c_str());
        hints->width = hints->min_width = hints->max_width = kWidth;
        hints->height = hints->min_height = hints->max_height = kHeight;
        XSetWMNormalHints(d, game.top, hints);
        XFree(hints);
    }
    game.drawn = game.top;
    if (options.count("inner")) {
        XSetWindowAttributes inner{};
        inner.background_pixel = BlackPixel(d, screen);
        inner.event_mask = ExposureMask;
        game.drawn = XCreateWindow(d, game.top, 0, 0, kWidth, kHeight, 0, CopyFromParent, InputOutput,
                                   CopyFromParent, CWBackPixel | CWEventMask, &inner);
        XMapWindow(d, game.drawn);
    }
    game.gc = XCreateGC(d, game.drawn, 0, nullptr);
    game.image = XCreateImage(d, DefaultVisual(d, screen), DefaultDepth(d, screen), ZPixmap, 0,
                              reinterpret_cast<char*>(game.xPixels.data()), kWidth, kHeight, 32, kWidth * 4);
    game.compose();
    XMapRaised(d, game.top);
    for (;;) {
        XEvent event;
        XNextEvent(d, &event);
        if (event.type == MapNotify && event.xmap.window == game.top) break;
    }
    game.paint();
    int left = 0, top = 0;
    Window child = 0;
    XTranslateCoordinates(d, game.drawn, RootWindow(d, screen), 0, 0, &left, &top, &child);
    reply("ready " + std::to_string(game.top) + " " + std::to_string(game.drawn) + " " + std::to_string(left) +
          " " + std::to_string(top));

    std::string pending;
    for (bool running = true; running;) {
        game.drain();
        pollfd fds[2] = {{ConnectionNumber(d), POLLIN, 0}, {0, POLLIN, 0}};
        if (poll(fds, 2, 200) < 0) continue;
        if (fds[1].revents & (POLLIN | POLLHUP)) {
            char buffer[4096];
            const ssize_t n = read(0, buffer, sizeof buffer);
            if (n <= 0) break;
            pending.append(buffer, static_cast<std::size_t>(n));
            for (std::size_t end; running && (end = pending.find('\n')) != std::string::npos;) {
                running = command(game, pending.substr(0, end));
                pending.erase(0, end + 1);
            }
        }
    }
    game.image->data = nullptr;  // the pixels belong to the game
    XDestroyImage(game.image);
    XCloseDisplay(d);
    return 0;
}
