#pragma once
// "Let pending window events run": the window code plugs its toolkit's event processing in here,
// and long loops on the window thread (the drawing scan) call letPendingEventsRun() to keep the
// window responsive. Cheap when nothing is pending.
#include <functional>

namespace platform {

// An empty hook restores the default, which dispatches the layer's own pending events.
void setPendingEventsHook(std::function<void()> hook);
void letPendingEventsRun();

}  // namespace platform
