#pragma once
// A drawing board: a control that shows a picture of its own size, which the console draws
// into and reads back.
#include <QWidget>

#include "common/picture.h"

namespace console {

class DrawingBoard : public QWidget {
    Q_OBJECT
public:
    explicit DrawingBoard(QWidget* parent = nullptr);

    // The board's pixels, drawn from the top-left corner. The console keeps them the size of
    // the control; a hidden buffer board may hold only the part of itself that is used.
    common::Picture& picture() { return picture_; }
    const common::Picture& picture() const { return picture_; }
    // After the picture was changed in place.
    void pictureChanged() { update(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    common::Picture picture_;
};

}  // namespace console
