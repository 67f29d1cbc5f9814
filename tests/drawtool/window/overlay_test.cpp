// Form2: the frozen screen, the inverting crosshair and rubber band, and the region it hands over.
#include <QCoreApplication>
#include <QKeyEvent>
#include <QTimer>

#include "drawtool/window/form2.h"
#include "drawtool/window/not_pen.h"
#include "platform/qt/picture_image.h"
#include "drawtool/window/picture_view.h"
#include "platform/memory/memory_screen.h"
#include "platform/windows.h"
#include "tests/drawtool/window/window_fixture.h"

namespace windowtest {
namespace {

// Every pixel different: a region copied from the wrong place or mirrored shows.
common::Picture patternScreen(int width, int height) {
    common::Picture screen(width, height);
    // The values stay inside 24 bits: at 320 by 240 the largest is 319 * 7 + 239 * 131 = 33542, so
    // the mask drops nothing.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) screen.setPixel(x, y, static_cast<common::Colour>((x * 7 + y * 131) & 0xFFFFFF));
    return screen;
}

// Builds the expected region pixel by pixel, without the overlay's own copying. The rectangle must
// lie inside from, as no bounds are checked here.
common::Picture cut(const common::Picture& from, int left, int top, int width, int height) {
    common::Picture region(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) region.setPixel(x, y, from.pixel(left + x, top + y));
    return region;
}

// Each test starts with the overlay created but still waiting for its timer; the test calls
// Timer1Timer itself to freeze and show the screen. The overlay pointer is borrowed from form and
// is of no use once TearDown has destroyed the window.
class OverlayTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        screen = patternScreen(320, 240);
        platform::memory::setScreenPicture(screen);
        form->N11Click();
        overlay = form->overlay();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use
        // overlay without checking it.
        ASSERT_NE(overlay, nullptr);
    }
    // The crosshair and the band are drawn into this same image, so comparing it with screen shows
    // whether they were erased.
    common::Picture frozen() { return platform::qt::toPicture(overlay->ChildImage->image()); }

    common::Picture screen;
    drawtool::TForm2* overlay = nullptr;
};

TEST_F(OverlayTest, OpensHiddenWithTheHalfSecondTimer) {
    EXPECT_EQ(platform::windowClassName(overlay->handle()), "TForm2");
    EXPECT_FALSE(overlay->isVisible());
    EXPECT_TRUE(overlay->Timer1->isActive());
    EXPECT_EQ(overlay->Timer1->interval(), 500);
    EXPECT_TRUE(overlay->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(overlay->windowFlags() & Qt::WindowStaysOnTopHint);

    // Called directly instead of waiting 500 ms. No event loop runs in these tests, so the timer
    // cannot fire by itself in between.
    overlay->Timer1Timer();
    EXPECT_FALSE(overlay->Timer1->isActive());
    EXPECT_TRUE(overlay->isVisible());
    EXPECT_EQ(overlay->geometry(), QRect(0, 0, 320, 240));
    EXPECT_EQ(frozen(), screen);
    EXPECT_EQ(overlay->CrossPoint, QPoint(-1, -1));
    EXPECT_TRUE(overlay->Tracking);
}

TEST_F(OverlayTest, TheCrosshairFollowsAndErasesItself) {
    overlay->Timer1Timer();
    overlay->ChildImageMouseMove(10, 20);
    common::Picture withCross = frozen();
    // (10, 5) lies on the vertical line only and (200, 20) on the horizontal one only, so each arm
    // is checked apart from the crossing.
    EXPECT_EQ(withCross.pixel(10, 5), screen.pixel(10, 5) ^ 0xFFFFFF);
    EXPECT_EQ(withCross.pixel(200, 20), screen.pixel(200, 20) ^ 0xFFFFFF);
    overlay->ChildImageMouseMove(50, 60);
    common::Picture moved = frozen();
    EXPECT_EQ(moved.pixel(10, 5), screen.pixel(10, 5)) << "the old crosshair is erased";
    EXPECT_EQ(moved.pixel(50, 5), screen.pixel(50, 5) ^ 0xFFFFFF);
    EXPECT_EQ(overlay->CrossPoint, QPoint(50, 60));
}

TEST_F(OverlayTest, DragInEitherDirectionGivesTheSameUnmirroredRegion) {
    struct Drag {
        QPoint down, up;
    };
    // All three drags span x 40 to 100 and y 30 to 80; the last runs from the top right to the
    // bottom left, so each axis has to be ordered separately.
    const Drag drags[] = {{{40, 30}, {100, 80}}, {{100, 80}, {40, 30}}, {{100, 30}, {40, 80}}};
    for (const Drag& drag : drags) {
        SCOPED_TRACE(drag.down.x());
        form->N11Click();
        overlay = form->overlay();
        overlay->Timer1Timer();
        // Leaves a crosshair on the image before the press, which must be gone again at the end.
        overlay->ChildImageMouseMove(5, 5);
        overlay->ChildImageMouseDown(drag.down.x(), drag.down.y());
        // A stop on the way makes the band change size, so an outline left behind here would show
        // in the final comparison.
        overlay->ChildImageMouseMove(70, 50);
        overlay->ChildImageMouseMove(drag.up.x(), drag.up.y());
        overlay->ChildImageMouseUp(drag.up.x(), drag.up.y());
        EXPECT_FALSE(overlay->isVisible());
        // The far edges are excluded: 100 - 40 = 60 wide and 80 - 30 = 50 high.
        EXPECT_EQ(widget<drawtool::PictureView>("image1")->size(), QSize(60, 50));
        EXPECT_EQ(widget<drawtool::PictureView>("image1")->picture(), cut(screen, 40, 30, 60, 50));
        EXPECT_EQ(frozen(), screen) << "crosshair and band are erased";
    }
    EXPECT_EQ(form->state.picturePath, "") << "the capture is not the current picture yet";
}

TEST_F(OverlayTest, AClickWithoutMovementGivesAnEmptyPicture) {
    overlay->Timer1Timer();
    overlay->ChildImageMouseDown(30, 30);
    overlay->ChildImageMouseUp(30, 30);
    EXPECT_TRUE(widget<drawtool::PictureView>("image1")->picture().empty());
    EXPECT_EQ(widget<drawtool::PictureView>("image1")->size(), QSize(0, 0));
}

TEST_F(OverlayTest, EscapeClosesAndChangesNothing) {
    overlay->Timer1Timer();
    const common::Picture before = widget<drawtool::PictureView>("image1")->picture();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // sendEvent delivers the key synchronously and straight to the overlay, so neither keyboard
    // focus nor an event loop is needed.
    QCoreApplication::sendEvent(overlay, &escape);
    EXPECT_FALSE(overlay->isVisible());
    EXPECT_EQ(widget<drawtool::PictureView>("image1")->picture(), before);
    EXPECT_EQ(widget<drawtool::PictureView>("image1")->size(), QSize(249, 185));
}

TEST(NotPen, DrawingTwiceRestoresAndEachOutlinePixelIsInvertedOnce) {
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(QColor(10, 20, 30));
    // QImage shares its pixels until one copy is written to; the first inversion detaches image
    // and leaves original as it was.
    const QImage original = image;
    drawtool::invertRectangle(image, QPoint(6, 5), QPoint(1, 1));  // corners in any order
    int inverted = 0;
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) inverted += image.pixel(x, y) != original.pixel(x, y);
    // Corners (1, 1) and (6, 5) cover x 1 to 5 and y 1 to 4. Were the four corner pixels inverted
    // twice, they would return to the background and the count would be 10, not 14.
    EXPECT_EQ(inverted, 2 * 5 + 2 * 2) << "a 5x4 outline, right and bottom edges excluded";
    EXPECT_EQ(image.pixel(1, 1), qRgb(245, 235, 225));
    drawtool::invertRectangle(image, QPoint(1, 1), QPoint(6, 5));
    EXPECT_EQ(image, original);

    drawtool::invertLine(image, QPoint(-1, 0), QPoint(-1, 6));  // outside: nothing
    drawtool::invertLine(image, QPoint(0, -1), QPoint(8, -1));
    EXPECT_EQ(image, original);
}

}  // namespace
}  // namespace windowtest
