#pragma once
#include <QWidget>
#include <array>

class QLabel;

namespace drawtool {

// The status bar: three sunken panels along the bottom of its parent, across its whole width;
// the first and the last keep their widths, the middle one (the status and a drawing's
// progress) takes the rest.
class TStatusBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 19;
    explicit TStatusBar(QWidget* parent);
    QString panelText(int index) const;
    void setPanelText(int index, const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void dock();
    std::array<QLabel*, 3> panels_{};
};

}  // namespace drawtool
