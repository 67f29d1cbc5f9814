/*
 * Keeps a strip of three labels at the bottom of the parent widget. An event filter on the parent
 * turns its resizes into calls of dock, which sets the strip's geometry; resizeEvent then lays out
 * the labels inside it. The parent must not be null.
 */
#include "drawtool/window/status_bar.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <algorithm>

namespace drawtool {
namespace {
constexpr int kFirstPanelWidth = 150;
constexpr int kLastPanelWidth = 50;
}  // namespace

TStatusBar::TStatusBar(QWidget* parent) : QWidget(parent) {
    for (auto& panel : panels_) {
        panel = new QLabel(this);
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setTextFormat(Qt::PlainText);
    }
    // The client area gets its height only once the menu bar is laid out: follow it.
    parent->installEventFilter(this);
    dock();
}

bool TStatusBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) dock();
    // The base class's answer lets the parent still handle its own event.
    return QWidget::eventFilter(watched, event);
}

void TStatusBar::dock() {
    const QWidget* parent = parentWidget();
    setGeometry(0, std::max(0, parent->height() - kHeight), parent->width(), kHeight);
}

void TStatusBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // At width 500 the middle gets 300 and the last panel starts at 450; at 180 the middle is 0
    // and the last keeps 30.
    const int middle = std::max(0, width() - kFirstPanelWidth - kLastPanelWidth);
    panels_[0]->setGeometry(0, 0, kFirstPanelWidth, kHeight);
    panels_[1]->setGeometry(kFirstPanelWidth, 0, middle, kHeight);
    panels_[2]->setGeometry(kFirstPanelWidth + middle, 0, width() - kFirstPanelWidth - middle, kHeight);
}

// An index outside 0 to 2 makes at() throw std::out_of_range.
QString TStatusBar::panelText(int index) const { return panels_.at(index)->text(); }

void TStatusBar::setPanelText(int index, const QString& text) { panels_.at(index)->setText(text); }

}  // namespace drawtool
