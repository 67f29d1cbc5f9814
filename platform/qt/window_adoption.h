#pragma once
// A Qt widget's window becomes a window of the layer (toolkit_windows.h): its native window is
// made now, the layer's connection is brought to see it, and it gets the class name and title
// the system's windows carry.
//
// Thread rule: the window thread.
#include <string_view>

#include "platform/types.h"

class QWidget;

namespace platform::qt {

// The widget's handle for the other facilities; 0 when its window is gone.
WindowHandle adoptWidget(QWidget& widget, std::string_view className, std::string_view title);

}  // namespace platform::qt
