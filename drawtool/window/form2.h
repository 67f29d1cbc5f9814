#pragma once
// Form2 (class TForm2): the screen-cut overlay. Half a second after it is opened it freezes the
// screen into a borderless topmost window that covers it; a crosshair follows the mouse, any
// button drags a rubber band, and the release hands the region to the main window.
#include <QImage>
#include <QPoint>
#include <QWidget>
#include <functional>

#include "common/picture.h"
#include "platform/types.h"

class QTimer;

namespace drawtool {

// ChildImage: the frozen screen, unscaled from the top-left corner; reports the mouse.
class TFrozenImage : public QWidget {
    Q_OBJECT
public:
    explicit TFrozenImage(QWidget* parent = nullptr);
    QImage& image() { return image_; }
    void setImage(QImage image);

signals:
    void mouseDown(int x, int y);
    void mouseMove(int x, int y);
    void mouseUp(int x, int y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QImage image_;
};

class TForm2 : public QWidget {
    Q_OBJECT
public:
    using RegionHandler = std::function<void(const common::Picture&)>;
    // onRegion receives the selected region on release.
    // Receives why the screen could not be read (the text of the error box), before the box shows.
    using FailureHandler = std::function<void(const QString&)>;
    explicit TForm2(RegionHandler onRegion, FailureHandler onFailure = {}, QWidget* parent = nullptr);

    platform::WindowHandle handle() const { return handle_; }

    TFrozenImage* ChildImage = nullptr;
    QTimer* Timer1 = nullptr;

    QPoint CrossPoint{-1, -1};
    QPoint DragStart;
    QPoint DragLast;
    QPoint DragEnd;
    bool Tracking = false;
    bool Dragging = false;

public slots:
    void FormCreate();
    void Timer1Timer();
    void ChildImageMouseDown(int x, int y);
    void ChildImageMouseMove(int x, int y);
    void ChildImageMouseUp(int x, int y);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void freezeScreen();
    void drawCrosshair(QPoint at);

    RegionHandler onRegion_;
    FailureHandler onFailure_;
    platform::WindowHandle handle_ = 0;
    int screenWidth_ = 0;
    int screenHeight_ = 0;
};

}  // namespace drawtool
