#include "platform/screen.h"

#include "src/internal.h"

namespace platform {
namespace {
ScreenSizeHandler& handlerSlot() {
    static ScreenSizeHandler handler;
    return handler;
}
}  // namespace

void setScreenSizeHandler(ScreenSizeHandler handler) {
    handlerSlot() = std::move(handler);
    // A backend reports changes only once it has been asked for the size.
    backend().screenSize();
}

void deliverScreenSize(ScreenSize size) {
    // A copy: the handler may replace itself.
    ScreenSizeHandler handler = handlerSlot();
    if (handler) handler(size);
}

}  // namespace platform
