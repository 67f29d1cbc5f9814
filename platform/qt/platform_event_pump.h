#pragma once
// Serves the layer's own desktop events (hotkeys, clipboard requests, posted tasks) from Qt's
// event loop: when its connection is readable, and before the loop blocks, since Xlib may
// already hold events in its queue. A task posted to the window thread wakes the loop too, also
// on a desktop without a connection (the memory desktop). Also plugs Qt into the layer's "let
// pending events run", cheaply when nothing is pending. One pump at a time, made after the
// desktop is opened and gone before it is closed.
//
// Thread rule: the window thread.
#include <QObject>

#include <chrono>

class QSocketNotifier;

namespace platform::qt {

class PlatformEventPump : public QObject {
    Q_OBJECT
public:
    explicit PlatformEventPump(QObject* parent = nullptr);
    ~PlatformEventPump() override;

private:
    using Clock = std::chrono::steady_clock;
    bool toolkitTurnDue();

    QSocketNotifier* notifier_ = nullptr;
    unsigned looks_ = 0;
    Clock::time_point lastToolkitTurn_ = Clock::now();
};

}  // namespace platform::qt
