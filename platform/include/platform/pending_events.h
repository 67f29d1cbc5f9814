#pragma once
// "Let pending window events run": the window code plugs its toolkit's event processing in here,
// and long loops on the window thread (the drawing scan) call letPendingEventsRun() to keep the
// window responsive. Cheap when nothing is pending.
//
// Thread rule: the window thread (the hook runs there too).
#include <functional>

namespace platform {

// An empty hook restores the default, which dispatches the layer's own pending events.
// A hook may replace itself while it runs; the replacement serves from the next call on.
void setPendingEventsHook(std::function<void()> hook);
void letPendingEventsRun();

}  // namespace platform
