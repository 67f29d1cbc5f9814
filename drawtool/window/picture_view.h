#pragma once
// A picture view: shows its picture unscaled from its top-left corner, clipped to the view.
#include <QImage>
#include <QWidget>

#include "common/picture.h"

namespace drawtool {

class PictureView : public QWidget {
    Q_OBJECT
public:
    explicit PictureView(QWidget* parent = nullptr);

    const common::Picture& picture() const { return picture_; }
    void setPicture(const common::Picture& picture);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    common::Picture picture_;
    QImage image_;
};

}  // namespace drawtool
