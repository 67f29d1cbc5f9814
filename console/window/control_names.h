#pragma once
// Every control carries the name the player's description gives it, as its object name, and its
// place in its parent.
#include <QString>

#include "console/window/console_timer.h"

namespace console {

template <typename Widget>
Widget* named(Widget* widget, const char* name, int left, int top, int width, int height) {
    widget->setObjectName(QString::fromUtf8(name));
    widget->setGeometry(left, top, width, height);
    return widget;
}

// A timer of the console's, stopped until its interval is set.
inline ConsoleTimer* namedTimer(QObject* parent, const char* name) {
    auto* timer = new ConsoleTimer(parent);
    timer->setObjectName(QString::fromUtf8(name));
    timer->setSingleShot(false);
    return timer;
}

}  // namespace console
