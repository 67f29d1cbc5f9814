#include "drawtool/window/form2.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <cstdlib>

#include "drawtool/window/dialogs.h"
#include "drawtool/window/not_pen.h"
#include "platform/qt/picture_image.h"
#include "drawtool/window/session_texts.h"
#include "platform/qt/window_adoption.h"
#include "platform/screen.h"

namespace drawtool {

TFrozenImage::TFrozenImage(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TFrozenImage::setImage(QImage image) {
    image_ = std::move(image);
    update();
}

void TFrozenImage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, image_);
}

void TFrozenImage::mousePressEvent(QMouseEvent* event) {
    emit mouseDown(event->position().toPoint().x(), event->position().toPoint().y());
}

void TFrozenImage::mouseMoveEvent(QMouseEvent* event) {
    emit mouseMove(event->position().toPoint().x(), event->position().toPoint().y());
}

void TFrozenImage::mouseReleaseEvent(QMouseEvent* event) {
    emit mouseUp(event->position().toPoint().x(), event->position().toPoint().y());
}

TForm2::TForm2(RegionHandler onRegion, FailureHandler onFailure, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      onRegion_(std::move(onRegion)),
      onFailure_(std::move(onFailure)) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Form2"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(233, 163);
    ChildImage = new TFrozenImage(this);
    ChildImage->setObjectName(QStringLiteral("ChildImage"));
    ChildImage->setGeometry(0, 0, 233, 163);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(500);
    connect(Timer1, &QTimer::timeout, this, &TForm2::Timer1Timer);
    connect(ChildImage, &TFrozenImage::mouseDown, this, &TForm2::ChildImageMouseDown);
    connect(ChildImage, &TFrozenImage::mouseMove, this, &TForm2::ChildImageMouseMove);
    connect(ChildImage, &TFrozenImage::mouseUp, this, &TForm2::ChildImageMouseUp);

    handle_ = platform::qt::adoptWidget(*this, "TForm2", "Form2");
    FormCreate();
}

void TForm2::FormCreate() {
    // Topmost: the window carries the stay-on-top hint from its construction.
}

void TForm2::Timer1Timer() {
    Timer1->stop();
    try {
        freezeScreen();
    } catch (const platform::ScreenCaptureError& error) {
        // Neither the X server nor the desktop's screenshot service gave the screen.
        const QString why = texts::screenCaptureFailure(error.failure());
        if (onFailure_) onFailure_(why);
        dialogs().showError(this, why);
        close();
    } catch (const std::exception& error) {
        // The screen could not be read: the cut ends with the error box, the tool stays.
        dialogs().showError(this, QString::fromUtf8(error.what()));
        close();
    }
}

void TForm2::freezeScreen() {
    // A picture of the screen's size now (it follows the desktop's size changes).
    QImage frozen = platform::qt::toImage(platform::captureScreen());
    screenWidth_ = frozen.width();
    screenHeight_ = frozen.height();
    ChildImage->setGeometry(0, 0, frozen.width(), frozen.height());
    ChildImage->setImage(std::move(frozen));
    // Maximised over the whole screen: the overlay's client coordinates are screen coordinates.
    setGeometry(0, 0, screenWidth_, screenHeight_);
    show();
    raise();
    activateWindow();
    QApplication::beep();
    CrossPoint = QPoint(-1, -1);
    Tracking = true;
}

void TForm2::drawCrosshair(QPoint at) {
    QImage& image = ChildImage->image();
    invertLine(image, QPoint(at.x(), 0), QPoint(at.x(), screenHeight_));
    invertLine(image, QPoint(0, at.y()), QPoint(screenWidth_, at.y()));
}

void TForm2::ChildImageMouseMove(int x, int y) {
    QImage& image = ChildImage->image();
    if (Dragging) {
        invertRectangle(image, DragStart, DragLast);
        invertRectangle(image, DragStart, QPoint(x, y));
        DragLast = QPoint(x, y);
    } else if (Tracking) {
        drawCrosshair(CrossPoint);
        drawCrosshair(QPoint(x, y));
        CrossPoint = QPoint(x, y);
    } else {
        return;
    }
    ChildImage->update();
}

void TForm2::ChildImageMouseDown(int x, int y) {
    if (Dragging) return;
    Tracking = false;
    drawCrosshair(CrossPoint);
    DragStart = QPoint(x, y);
    DragLast = QPoint(x, y);
    Dragging = true;
    ChildImage->update();
}

void TForm2::ChildImageMouseUp(int x, int y) {
    // A release without a drag of ours (a second button, or the press before the freeze)
    // has no band to finish.
    if (!Dragging) return;
    DragEnd = QPoint(x, y);
    Dragging = false;
    QImage& image = ChildImage->image();
    invertRectangle(image, DragStart, DragLast);  // the frozen image is clean again
    int w = std::abs(DragEnd.x() - DragStart.x());
    int h = std::abs(DragEnd.y() - DragStart.y());
    // Unmirrored whatever the drag's direction: from the top-left corner of the two.
    QPoint topLeft(std::min(DragStart.x(), DragEnd.x()), std::min(DragStart.y(), DragEnd.y()));
    common::Picture region(w, h);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            int sx = topLeft.x() + i, sy = topLeft.y() + j;
            if (sx >= 0 && sy >= 0 && sx < image.width() && sy < image.height()) {
                QRgb c = image.pixel(sx, sy);
                region.setPixel(i, j, static_cast<common::Colour>(qRed(c) | (qGreen(c) << 8) | (qBlue(c) << 16)));
            }
        }
    hide();
    if (onRegion_) onRegion_(region);
}

void TForm2::keyPressEvent(QKeyEvent* event) {
    // Escape gives up the cut: the overlay closes and nothing changes.
    if (event->key() == Qt::Key_Escape) {
        Timer1->stop();
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace drawtool
