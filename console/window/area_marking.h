#pragma once
// The overlay on which the player marks an area of the bound game window: a frozen picture of
// the screen over all of it, the game window's inside outlined and the rest dimmed. A drag of the
// left button inside the game window marks the rectangle; Esc or the right button gives up.
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>
#include <functional>

#include "common/picture.h"
#include "console/question_reading/game_rules.h"
#include "platform/types.h"

namespace console {

class AreaMarking : public QWidget {
    Q_OBJECT
public:
    // The marked rectangle in the game window's pixels, and what it showed.
    using Marked = std::function<void(question_reading::GameArea area, const common::Picture& shown)>;

    // Freezes the screen and shows the overlay with the hint over the game window; it closes
    // itself (and is deleted) after a mark or a give-up. nullptr with *why (for the player) when
    // the game window is gone or the screen cannot be read.
    static AreaMarking* open(platform::WindowHandle game, const QString& hint, Marked marked, QString* why);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    AreaMarking(common::Picture screen, QRect game, QPoint gameOrigin, QString hint, Marked marked);
    // The screen pixel under a mouse event, inside the game window.
    QPoint screenPixelOf(const QMouseEvent* event) const;
    void giveUp();

    common::Picture screen_;
    QImage frozen_;
    QRect game_;         // what shows of the game window's inside, screen pixels
    QPoint gameOrigin_;  // where the game window's pixel 0,0 is on the screen
    QString hint_;
    Marked marked_;
    bool dragging_ = false;
    QPoint dragStart_, dragNow_;  // screen pixels
};

}  // namespace console
