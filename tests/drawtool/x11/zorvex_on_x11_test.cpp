// The built zorvex on a fresh Xvfb, driven with xdotool like a player: the window's class and
// title, Button4 and F4 drawing into the canvas program, F2 stopping a slow drawing, F3 pausing
// and resuming one, Ctrl+1 and Ctrl+2, and the screen cut dragged from bottom-right to top-left.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "common/bmp.h"
#include "platform/backend.h"
#include "platform/windows.h"
#include "tests/support/canvas_client.h"
#include "tests/support/tied_child.h"
#include "tests/support/xvfb_display.h"

// After GoogleTest: Xlib's macros would clash with its names.
#include "x11/x11_connection.h"


namespace zorvexx11 {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr int kCanvasLeft = 100, kCanvasTop = 100, kCanvasWidth = 400, kCanvasHeight = 300;
// Where F4 puts the picture's top-left corner: this far into the canvas on both axes.
constexpr int kPictureOffset = 10;

std::string run(const std::vector<std::string>& argv) { return testsupport::outputOf(argv); }

void xdotool(std::initializer_list<std::string> args) {
    ASSERT_EQ(testsupport::runProgram("xdotool", args), 0);
}

// A picture with a frame, a diagonal and a dot, dark on light grey.
common::Picture knownPicture() {
    common::Picture picture(40, 30);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            bool frame = x == 2 || x == 37 || y == 2 || y == 27;
            bool inside = x >= 2 && x <= 37 && y >= 2 && y <= 27;
            bool diagonal = x == y + 5 && inside;
            picture.setPixel(x, y, (frame && inside) || diagonal ? 0x202020 : 0xE0E0E0);
        }
    picture.setPixel(20, 20, 0);
    return picture;
}

// The canvas pixels that disagree with knownPicture() drawn with its corner kPictureOffset into
// the canvas: dark where the picture is not light, white everywhere else.
int pixelsUnlikeThePicture(const common::Picture& drawn) {
    const common::Picture picture = knownPicture();
    int wrong = 0;
    for (int y = 0; y < kCanvasHeight; ++y)
        for (int x = 0; x < kCanvasWidth; ++x) {
            int px = x - kPictureOffset, py = y - kPictureOffset;
            bool meant = picture.contains(px, py) && picture.pixel(px, py) != 0xE0E0E0;
            wrong += meant != (drawn.pixel(x, y) == common::kBlack);
        }
    return wrong;
}

int darkCount(const common::Picture& picture) {
    int n = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) n += picture.pixel(x, y) == common::kBlack;
    return n;
}

class Zorvex : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        xvfb_ = std::make_unique<testsupport::XvfbDisplay>(1920, 1080);
        platform::openBackend(platform::BackendKind::X11);
        folder_ = fs::temp_directory_path() / ("zorvex_x11_" + std::to_string(::getpid()));
        fs::create_directories(folder_);
        common::writeBmpFile((folder_ / "timu.bmp").string(), knownPicture());

        const std::string program = std::string(ZORVEX_BIN_DIR) + "/zorvex";
        testsupport::TiedChild child;
        child.argv = {program};
        child.environment = testsupport::environmentWith({{"ZORVEX_WORK_FOLDER", folder_.string()}});
        child.folder = folder_.string();
        pid_ = testsupport::startTiedChild(child);
        ASSERT_GT(pid_, 0);
        for (int i = 0; i < 100 && !window_; ++i) {
            std::this_thread::sleep_for(100ms);
            window_ = platform::findTopLevelWindow("TForm1");
        }
        ASSERT_NE(window_, 0u) << "zorvex did not come up";
        std::this_thread::sleep_for(500ms);
        clientTop_ = clientAreaTop();
    }
    static void TearDownTestSuite() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
        fs::remove_all(folder_);
        platform::closeBackend();
        xvfb_.reset();
    }

    // The client area is the native child below the menu bar.
    static int clientAreaTop() {
        Display* d = platform::x11::display();
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        int top = 0;
        if (XQueryTree(d, window_, &root, &parent, &children, &count)) {
            for (unsigned i = 0; i < count; ++i) {
                XWindowAttributes a;
                if (XGetWindowAttributes(d, children[i], &a) && a.height > 400) top = a.y;
            }
            XFree(children);
        }
        return top;
    }

    // Screen point of a control's centre, from its place in the client area.
    static void clickAt(int clientX, int clientY) {
        xdotool({"mousemove", std::to_string(1235 + clientX), std::to_string(clientTop_ + clientY)});
        xdotool({"click", "1"});
        std::this_thread::sleep_for(300ms);
    }
    static void clickButton4() { clickAt(272 + 72, 232 + 36 + 12); }
    static void clickButton1() { clickAt(96 + 52, 232 + 36 + 12); }

    static void setSpeed(const std::string& milliseconds) {
        clickAt(368 + 20, 184 + 12 + 8);
        xdotool({"key", "ctrl+a"});
        xdotool({"type", milliseconds});
    }

    // F4 with the pointer kPictureOffset into the canvas: the picture is drawn from there.
    static void drawPictureNearTheCanvasCorner() {
        xdotool({"mousemove", std::to_string(kCanvasLeft + kPictureOffset), std::to_string(kCanvasTop + kPictureOffset)});
        xdotool({"key", "F4"});
    }

    // Button4 with the given wait between moves, then F4 near the canvas corner.
    static void drawTheQuestionPictureAt(const std::string& milliseconds) {
        setSpeed(milliseconds);
        clickButton4();
        drawPictureNearTheCanvasCorner();
    }

    // Waits until the canvas stops changing.
    static common::Picture settled(testsupport::CanvasWindow& canvas, std::chrono::milliseconds quiet = 800ms) {
        common::Picture last = canvas.picture();
        for (int i = 0; i < 100; ++i) {
            std::this_thread::sleep_for(quiet);
            common::Picture now = canvas.picture();
            if (now == last) return now;
            last = now;
        }
        return last;
    }

    static inline std::unique_ptr<testsupport::XvfbDisplay> xvfb_;
    static inline fs::path folder_;
    static inline pid_t pid_ = -1;
    static inline platform::WindowHandle window_ = 0;
    static inline int clientTop_ = 0;
};

TEST_F(Zorvex, ClassAndTitleAsOtherProgramsSeeThem) {
    EXPECT_NE(run({"xprop", "-id", std::to_string(window_), "WM_CLASS"}).find("\"TForm1\""), std::string::npos);
    clickAt(119 + 60, 232 + 8 + 10);  // Edit2
    xdotool({"type", "dog"});
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(platform::windowTitle(window_), "本次题目是：dog");
    EXPECT_NE(run({"xprop", "-id", std::to_string(window_), "_NET_WM_NAME"}).find("本次题目是：dog"), std::string::npos);
    EXPECT_GT(clientTop_, 0) << "the client area lies below the menu bar";
}

TEST_F(Zorvex, Button4ThenF4DrawsTheDarkPixelsIntoTheCanvas) {
    testsupport::CanvasWindow canvas(kCanvasLeft, kCanvasTop, kCanvasWidth, kCanvasHeight);
    clickButton4();
    drawPictureNearTheCanvasCorner();
    const common::Picture drawn = settled(canvas);
    EXPECT_EQ(pixelsUnlikeThePicture(drawn), 0);
}

TEST_F(Zorvex, F2StopsASlowDrawing) {
    testsupport::CanvasWindow canvas(kCanvasLeft, kCanvasTop, kCanvasWidth, kCanvasHeight);
    drawTheQuestionPictureAt("40");
    std::this_thread::sleep_for(1500ms);
    xdotool({"key", "F2"});
    // The stroke under way finishes; then nothing more comes.
    const common::Picture stopped = settled(canvas, 3000ms);
    const int drawnDark = darkCount(stopped);
    EXPECT_GT(drawnDark, 0);
    EXPECT_LT(drawnDark, 150) << "the whole picture has about 150 dark pixels";
    setSpeed("0");
}

TEST_F(Zorvex, F3PausesASlowDrawingWithTheButtonUpAndF3AgainFinishesIt) {
    testsupport::CanvasWindow canvas(kCanvasLeft, kCanvasTop, kCanvasWidth, kCanvasHeight);
    drawTheQuestionPictureAt("20");
    std::this_thread::sleep_for(1000ms);
    xdotool({"key", "F3"});
    const common::Picture paused = settled(canvas, 1000ms);
    Display* d = platform::x11::display();
    Window root = 0, child = 0;
    int rx = 0, ry = 0, wx = 0, wy = 0;
    unsigned mask = 0;
    XQueryPointer(d, DefaultRootWindow(d), &root, &child, &rx, &ry, &wx, &wy, &mask);
    EXPECT_EQ(mask & Button1Mask, 0u) << "paused with the button up";
    EXPECT_GT(darkCount(paused), 0);
    EXPECT_LT(darkCount(paused), 150) << "the whole picture has about 150 dark pixels";

    xdotool({"key", "F3"});
    const common::Picture drawn = settled(canvas, 1500ms);
    EXPECT_EQ(pixelsUnlikeThePicture(drawn), 0) << "resumed where it stood, with nothing drawn beside the picture";
    setSpeed("0");
}

TEST_F(Zorvex, CtrlOneDrawsALineAndCtrlTwoACircle) {
    testsupport::CanvasWindow canvas(kCanvasLeft, kCanvasTop, kCanvasWidth, kCanvasHeight);
    setSpeed("0");
    clickButton4();
    // F4 marks the start point (and draws the picture there), Alt+2 the second point.
    xdotool({"mousemove", "300", "250"});
    xdotool({"key", "F4"});
    settled(canvas);
    xdotool({"mousemove", "400", "250"});
    xdotool({"key", "alt+2"});
    canvas.clear();
    xdotool({"key", "ctrl+1"});
    const common::Picture line = settled(canvas);
    for (int x = 300; x <= 400; x += 10)
        EXPECT_EQ(line.pixel(x - kCanvasLeft, 250 - kCanvasTop), common::kBlack) << x;
    canvas.clear();
    xdotool({"key", "ctrl+2"});
    const common::Picture circle = settled(canvas);
    int onRing = 0, off = 0;
    for (int y = 0; y < kCanvasHeight; ++y)
        for (int x = 0; x < kCanvasWidth; ++x)
            if (circle.pixel(x, y) == common::kBlack) {
                double r = std::hypot(x + kCanvasLeft - 300.5, y + kCanvasTop - 250.5);
                (std::abs(r - 99) <= 3 ? onRing : off)++;
            }
    EXPECT_GT(onRing, 400);
    EXPECT_EQ(off, 0);
}

TEST_F(Zorvex, ScreenCutDraggedBackwardsCapturesTheRegionUnmirrored) {
    testsupport::CanvasWindow canvas(kCanvasLeft, kCanvasTop, kCanvasWidth, kCanvasHeight);
    drawTheQuestionPictureAt("0");
    const common::Picture screenPattern = settled(canvas);
    // F6 while the window has the focus (no window manager: the focus follows the pointer).
    clickAt(100, 400);
    xdotool({"key", "F6"});
    std::this_thread::sleep_for(1200ms);
    xdotool({"mousemove", std::to_string(kCanvasLeft + 60), std::to_string(kCanvasTop + 50)});
    xdotool({"mousedown", "3"});
    xdotool({"mousemove", std::to_string(kCanvasLeft + 30), std::to_string(kCanvasTop + 30)});
    xdotool({"mousemove", std::to_string(kCanvasLeft + 5), std::to_string(kCanvasTop + 5)});
    xdotool({"mouseup", "3"});
    std::this_thread::sleep_for(500ms);
    clickButton1();  // saves the captured region as timu.bmp
    const common::Picture saved = common::readBmpFile((folder_ / "timu.bmp").string());
    ASSERT_EQ(saved.width(), 55);
    ASSERT_EQ(saved.height(), 45);
    int wrong = 0;
    for (int y = 0; y < 45; ++y)
        for (int x = 0; x < 55; ++x) wrong += saved.pixel(x, y) != screenPattern.pixel(5 + x, 5 + y);
    EXPECT_EQ(wrong, 0);
    common::writeBmpFile((folder_ / "timu.bmp").string(), knownPicture());
}

}  // namespace
}  // namespace zorvexx11
