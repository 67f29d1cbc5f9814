#include "platform/qt/window_adoption.h"

#include <QGuiApplication>
#include <QWidget>

#include <cstdint>

#include "platform/toolkit_windows.h"

namespace platform::qt {

WindowHandle adoptWidget(QWidget& widget, std::string_view className, std::string_view title) {
    const auto nativeId = static_cast<std::uintptr_t>(widget.winId());
    // The layer's connection must see the window the toolkit just made.
    QGuiApplication::sync();
    return adoptToolkitWindow(nativeId, className, title);
}

}  // namespace platform::qt
