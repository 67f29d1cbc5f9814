// Vendra.so inside a Qt program, as the console runs it: Qt on its xcb platform owns the
// clipboard in the same process (the player copied something from one of its fields), the
// program's window thread runs Qt and the layer through the tools' event pump, and the capture
// must get the clipboard's content from Qt at once and put it back so that other programs read
// it afterwards.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLineEdit>

// After gtest and Qt: Xlib defines None and Bool.
#include <poll.h>

#include <chrono>
#include <cstdlib>

#include "common/bmp.h"
#include "pages/page_control.h"
#include "platform/event_source.h"
#include "platform/qt/platform_event_pump.h"
#include "tests/picsearch/vendra_exports.h"
#include "tests/support/http_server.h"
#include "tests/support/qt_application_environment.h"
#include "tests/support/selection_peer.h"
#include "tests/support/test_pictures.h"
#include "tests/support/x11_backend_environment.h"
#include "x11/x11_connection.h"

namespace {
using platform::WindowHandle;
using Clock = std::chrono::steady_clock;

const auto* desktop = ::testing::AddGlobalTestEnvironment(new testsupport::X11BackendEnvironment(640, 480));
// Qt on the same Xvfb, through its xcb platform as the programs run it.
const auto* toolkit = [] {
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    return ::testing::AddGlobalTestEnvironment(new testsupport::QtApplicationEnvironment("vendra_qt_test"));
}();

void pump() { platform::dispatchPlatformEvents(); }

std::span<const std::uint8_t> bytesOf(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

common::Picture pictureOf(const std::uint8_t* data) {
    std::int32_t count = 0;
    for (int i = 3; i >= 0; --i) count = (count << 8) | data[-4 + i];
    return common::readBmp(std::span<const std::uint8_t>(data, static_cast<std::size_t>(count)));
}

QImage imageOf(const common::Picture& picture) {
    QImage image(picture.width(), picture.height(), QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            common::Colour c = picture.pixel(x, y);  // 0x00BBGGRR
            image.setPixel(x, y, qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
        }
    return image;
}

class VendraInQt : public ::testing::Test {
protected:
    void SetUp() override {
        gif = testpictures::samplePicture(6, 4);
        testsupport::HttpResponse picture;
        picture.contentType = "image/gif";
        picture.body = testpictures::encodeGif(gif);
        server.add("/two.gif", picture);
        testsupport::HttpResponse page;
        page.body = "<html><body><img src=\"two.gif\"></body></html>";
        server.add("/page.html", page);
        std::string why;
        ASSERT_TRUE(vendra.load(why)) << why;

        Display* d = platform::x11::display();
        top = static_cast<WindowHandle>(XCreateSimpleWindow(d, platform::x11::root(), 0, 0, 200, 100, 0, 0, 0));
        XFlush(d);
        control = std::make_unique<platform::PageControl>(top);
        bool loaded = false;
        control->setPageLoadedHandler([&](const std::string&) { loaded = true; });
        control->navigate(server.url("/page.html"));
        const auto deadline = Clock::now() + std::chrono::seconds(20);
        while (!loaded && Clock::now() < deadline) {
            QCoreApplication::processEvents();
            pump();
            pollfd watch{platform::eventSourceFd(), POLLIN, 0};
            poll(&watch, 1, 10);
        }
        ASSERT_TRUE(loaded);
    }
    void TearDown() override {
        control.reset();
        XDestroyWindow(platform::x11::display(), top);
        XFlush(platform::x11::display());
        vendra.unload();
    }

    // Lets Qt take the clipboard, as a copy from one of the program's fields does.
    static void whenQtOwnsTheClipboard() {
        const auto deadline = Clock::now() + std::chrono::seconds(5);
        while (!QGuiApplication::clipboard()->ownsClipboard() && Clock::now() < deadline)
            QCoreApplication::processEvents();
        ASSERT_TRUE(QGuiApplication::clipboard()->ownsClipboard());
    }

    // The capture as the console runs it, with the tools' event pump serving Qt and the layer;
    // how long it took.
    Clock::duration capture(common::Picture& picture) {
        platform::qt::PlatformEventPump eventPump;
        const auto start = Clock::now();
        std::uint8_t* data = vendra.data(top, "two.gif");
        const Clock::duration took = Clock::now() - start;
        EXPECT_NE(data, nullptr);
        if (data) picture = pictureOf(data);
        return took;
    }

    testsupport::HttpServer server;
    vendratest::Vendra vendra;
    common::Picture gif;
    WindowHandle top = 0;
    std::unique_ptr<platform::PageControl> control;
};

// A bound against a hang only (six unanswered requests took six seconds); the time itself is
// the benchmarks' business.
constexpr auto kHangGuard = std::chrono::seconds(2);

TEST_F(VendraInQt, TextThatQtOwnsIsReadAtOnceAndPutBackForOtherPrograms) {
    const QString text = QString::fromUtf8("本次题目是：狗");
    QGuiApplication::clipboard()->setText(text);
    whenQtOwnsTheClipboard();

    common::Picture copied;
    EXPECT_LT(capture(copied), kHangGuard);
    EXPECT_EQ(copied, gif);

    testsupport::SelectionPeer otherProgram;
    EXPECT_EQ(otherProgram.read("UTF8_STRING", pump), text.toStdString());
    EXPECT_FALSE(otherProgram.read("image/bmp", pump).has_value());
}

TEST_F(VendraInQt, APictureThatQtOwnsIsReadAtOnceAndPutBackForOtherPrograms) {
    const common::Picture theirs = testpictures::samplePicture(9, 7);
    QGuiApplication::clipboard()->setImage(imageOf(theirs));
    whenQtOwnsTheClipboard();

    common::Picture copied;
    EXPECT_LT(capture(copied), kHangGuard);
    EXPECT_EQ(copied, gif);

    testsupport::SelectionPeer otherProgram;
    std::optional<std::string> bmp = otherProgram.read("image/bmp", pump);
    ASSERT_TRUE(bmp.has_value());
    EXPECT_EQ(common::readBmp(bytesOf(*bmp)), theirs);
}

// After a capture the layer owns the clipboard (it put back what Qt had). A paste into one of the
// program's own fields then asks the X server and waits inside Qt, which runs nothing else
// meanwhile: the layer's answer must come without the window thread's help, at once.
TEST_F(VendraInQt, AfterACaptureAPasteIntoTheProgramsOwnFieldIsImmediate) {
    const QString text = QString::fromUtf8("本次题目是：狗");
    QGuiApplication::clipboard()->setText(text);
    whenQtOwnsTheClipboard();
    common::Picture copied;
    capture(copied);
    // Qt hears that it lost the clipboard to the layer.
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    while (QGuiApplication::clipboard()->ownsClipboard() && Clock::now() < deadline)
        QCoreApplication::processEvents();
    ASSERT_FALSE(QGuiApplication::clipboard()->ownsClipboard()) << "the layer owns it now";

    QLineEdit field;
    const auto start = Clock::now();
    field.paste();
    const Clock::duration took = Clock::now() - start;
    EXPECT_EQ(field.text(), text);
    EXPECT_LT(took, kHangGuard) << "Qt waited for an answer that only the window thread gives";
}

}  // namespace
