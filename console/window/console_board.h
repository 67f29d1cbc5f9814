#pragma once
// The board panel: 画板1 with the chosen picture fitted and zoomed, its back board 后画板2, and
// 缩小按钮 / 放大按钮. Each drawing is handed to the drawing tool as "timu.bmp".
#include <QObject>

#include <cstdint>
#include <string>

#include "common/picture.h"
#include "picsearch/capture/page_capture.h"

class QPushButton;

namespace console {

class ConsoleWindow;
class DrawingBoard;

class BoardPanel : public QObject {
    Q_OBJECT
public:
    explicit BoardPanel(ConsoleWindow& console);

    // The board the message line sits on.
    QWidget* boardWidget() const;

    const common::Picture& currentPicture() const { return CurrentPicture; }
    double zoomFactor() const { return ZoomFactor; }
    std::int32_t pictureOffsetX() const { return PictureOffsetX; }
    std::int32_t pictureOffsetY() const { return PictureOffsetY; }

public slots:
    // The picture of the result chosen in the list, captured from the results page.
    void ShowChosenPicture();
    void DrawIntoBoard(const common::Picture& picture);
    void ZoomOutClick();
    void ZoomInClick();

private:
    ConsoleWindow& console_;
    DrawingBoard* 画板1 = nullptr;
    DrawingBoard* 后画板2 = nullptr;
    QPushButton* 缩小按钮 = nullptr;
    QPushButton* 放大按钮 = nullptr;

    picsearch::PageCapture capture_;
    // A capture runs (its clipboard wait lets the window's events run), and a pick came meanwhile.
    bool capturing_ = false;
    bool pickedWhileCapturing_ = false;

    common::Picture CurrentPicture;
    double ZoomFactor = 0.0;
    std::int32_t PictureOffsetX = 0;
    std::int32_t PictureOffsetY = 0;
};

}  // namespace console
