/*
 * Lets the player mark a rectangle on a still picture of the screen and hands back its place in
 * the game window with the pixels it held. open() captures the screen before the overlay shows, so
 * the overlay is not in its own picture. The mouse handlers follow a drag in screen pixels, and
 * painting reads the same members. The result is cut from the kept capture, not from the live
 * screen, and both a mark and a give-up free the mouse and keyboard before closing.
 */
#include "console/window/area_marking.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>

#include "platform/qt/picture_image.h"
#include "platform/screen.h"
#include "platform/window_placement.h"

namespace console {
namespace {

// The smallest area worth reading: a click is no mark.
constexpr int kSmallestSide = 3;

}  // namespace

AreaMarking* AreaMarking::open(platform::WindowHandle game, const QString& hint, Marked marked, QString* why) {
    const std::optional<platform::Rect> inside = platform::windowInsideRect(game);
    if (!inside) {
        *why = QStringLiteral("游戏窗口已关闭，请重新拖动+字到游戏窗口获取ID");
        return nullptr;
    }
    common::Picture screen;
    try {
        screen = platform::captureScreen();
    } catch (const std::exception&) {
        *why = QStringLiteral("无法读取屏幕，不能标记区域");
        return nullptr;
    }
    // Clipped to the capture, so that each markable pixel exists in it: on a wide enough screen, a
    // window at left -50 and 800 wide leaves columns 0 to 749.
    const QRect onScreen = QRect(inside->left, inside->top, inside->width(), inside->height())
                               .intersected(QRect(0, 0, screen.width(), screen.height()));
    if (onScreen.isEmpty()) {
        *why = QStringLiteral("游戏窗口不在屏幕上，请先把它移到屏幕内");
        return nullptr;
    }
    // The origin passed on is the unclipped corner, negative when the window hangs over the left
    // or top edge, because areas count from the window's own pixel 0,0.
    auto* marking = new AreaMarking(std::move(screen), onScreen, QPoint(inside->left, inside->top), hint, std::move(marked));
    marking->show();
    marking->raise();
    marking->activateWindow();
    // Every press and key comes here, wherever the window manager stacks the overlay.
    marking->grabMouse(Qt::CrossCursor);
    marking->grabKeyboard();
    return marking;
}

AreaMarking::AreaMarking(common::Picture screen, QRect game, QPoint gameOrigin, QString hint, Marked marked)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      screen_(std::move(screen)),
      frozen_(platform::qt::toImage(screen_)),
      game_(game),
      gameOrigin_(gameOrigin),
      hint_(std::move(hint)),
      marked_(std::move(marked)) {
    setObjectName(QStringLiteral("区域标记窗口"));
    setWindowTitle(QStringLiteral("标记区域"));
    setAttribute(Qt::WA_DeleteOnClose);
    // paintEvent() covers the whole widget with the frozen picture, so the toolkit need not clear
    // the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::CrossCursor);
    setMouseTracking(true);
    // On a scaled screen the toolkit counts in device-independent pixels: the overlay covers the
    // screen's pixels one for one.
    const qreal ratio = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->devicePixelRatio() : 1.0;
    // The image then draws at its size divided by the ratio: a capture 3000 pixels wide at ratio
    // 1.5 fills an overlay 2000 units wide.
    frozen_.setDevicePixelRatio(ratio);
    setGeometry(0, 0, qRound(screen_.width() / ratio), qRound(screen_.height() / ratio));
}

QPoint AreaMarking::screenPixelOf(const QMouseEvent* event) const {
    const QPointF global = event->globalPosition() * devicePixelRatioF();
    // right() is the last column inside, and a drag's far end is open, hence the + 1: with left
    // 100 and width 800, x runs from 100 to 900, and a drag to 900 still takes in column 899.
    const int x = std::clamp(qRound(global.x()), game_.left(), game_.right() + 1);
    const int y = std::clamp(qRound(global.y()), game_.top(), game_.bottom() + 1);
    return {x, y};
}

void AreaMarking::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, frozen_);
    // Painted in screen pixels.
    const qreal ratio = devicePixelRatioF();
    painter.scale(1.0 / ratio, 1.0 / ratio);
    QRegion outside = QRegion(0, 0, screen_.width(), screen_.height()).subtracted(QRegion(game_));
    painter.setClipRegion(outside);
    painter.fillRect(0, 0, screen_.width(), screen_.height(), QColor(0, 0, 0, 110));
    painter.setClipping(false);
    painter.setPen(QPen(QColor(0, 160, 255), 2));
    painter.drawRect(game_.adjusted(-1, -1, 1, 1));

    QFont font = painter.font();
    font.setPixelSize(qRound(14 * ratio));
    painter.setFont(font);
    const QRect hintBox(game_.left(), std::max(0, game_.top() - qRound(24 * ratio)), game_.width(), qRound(22 * ratio));
    painter.fillRect(hintBox, QColor(255, 255, 225));
    painter.setPen(Qt::black);
    painter.drawText(hintBox.adjusted(6, 0, -6, 0), Qt::AlignVCenter | Qt::AlignLeft, hint_);

    if (dragging_) {
        painter.setPen(QPen(QColor(255, 0, 0), 1));
        painter.setBrush(Qt::NoBrush);
        const QRect band = QRect(dragStart_, dragNow_).normalized();
        painter.drawRect(band.adjusted(-1, -1, 0, 0));
    }
}

void AreaMarking::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) return giveUp();
    if (event->button() != Qt::LeftButton) return;
    dragging_ = true;
    dragStart_ = dragNow_ = screenPixelOf(event);
    update();
}

void AreaMarking::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_) return;
    dragNow_ = screenPixelOf(event);
    update();
}

void AreaMarking::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !dragging_) return;
    dragging_ = false;
    dragNow_ = screenPixelOf(event);
    // From the top-left corner of the two, whichever way the drag went; right and bottom open.
    const int x1 = std::min(dragStart_.x(), dragNow_.x()), x2 = std::max(dragStart_.x(), dragNow_.x());
    const int y1 = std::min(dragStart_.y(), dragNow_.y()), y2 = std::max(dragStart_.y(), dragNow_.y());
    // A click or tiny drag leaves the overlay open for another try; the repaint removes the band,
    // since dragging_ is already false.
    if (x2 - x1 < kSmallestSide || y2 - y1 < kSmallestSide) {
        update();
        return;
    }
    common::Picture shown(x2 - x1, y2 - y1);
    for (int y = y1; y < y2; ++y) std::copy(screen_.row(y) + x1, screen_.row(y) + x2, shown.row(y - y1));
    // From screen to game pixels: with the origin at 200,100, a drag from 260,140 to 460,170 gives
    // 60,40 to 260,70.
    const question_reading::GameArea area{x1 - gameOrigin_.x(), y1 - gameOrigin_.y(), x2 - gameOrigin_.x(),
                                          y2 - gameOrigin_.y()};
    // Taken out of the widget before close(), which sets it up for deletion: the call at the end
    // uses locals only, and runs with the grabs already released, so it may open windows of its
    // own.
    const Marked marked = std::move(marked_);
    releaseMouse();
    releaseKeyboard();
    close();
    if (marked) marked(area, shown);
}

void AreaMarking::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) return giveUp();
    QWidget::keyPressEvent(event);
}

// Ends without calling marked_, so the caller keeps whatever area it had.
void AreaMarking::giveUp() {
    releaseMouse();
    releaseKeyboard();
    close();
}

}  // namespace console
