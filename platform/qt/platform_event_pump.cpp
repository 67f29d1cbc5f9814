#include "platform/qt/platform_event_pump.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <QThread>

#include "platform/event_source.h"
#include "platform/pending_events.h"
#include "platform/window_thread.h"

namespace platform::qt {

PlatformEventPump::PlatformEventPump(QObject* parent) : QObject(parent) {
    int fd = platform::eventSourceFd();
    if (fd >= 0) {
        notifier_ = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        connect(notifier_, &QSocketNotifier::activated, this, [] { platform::dispatchPlatformEvents(); });
    }
    if (auto* dispatcher = QAbstractEventDispatcher::instance(QThread::currentThread()))
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this,
                [] { platform::dispatchPlatformEvents(); });
    // A task posted from a worker runs soon, whatever the loop sleeps on. The call is queued to
    // this object, which the waker's removal below outlives.
    platform::setWindowThreadWaker([this] {
        QMetaObject::invokeMethod(this, [] { platform::dispatchPlatformEvents(); }, Qt::QueuedConnection);
    });
    // A drawing's pixel loop lets both kinds of events run: the layer's first, so that an F2
    // read now is handled by the Qt pass that follows. A full pass costs microseconds, the scan
    // nanoseconds per position, so a pass runs only when the layer may have something (its
    // look is cheap) or when Qt's own turn is due.
    platform::setPendingEventsHook([this] {
        if (!platform::platformEventsMayBePending() && !toolkitTurnDue()) return;
        platform::dispatchPlatformEvents();
        QCoreApplication::processEvents();
        lastToolkitTurn_ = Clock::now();
    });
}

PlatformEventPump::~PlatformEventPump() {
    platform::setWindowThreadWaker({});
    platform::setPendingEventsHook({});
}

// Qt's own events (its posted events, the window system's, its timers) have no cheap test from
// outside, so they get a pass at least every millisecond; the clock is read only now and then.
bool PlatformEventPump::toolkitTurnDue() {
    constexpr unsigned kLooksPerClockRead = 64;
    constexpr auto kToolkitInterval = std::chrono::milliseconds(1);
    if (++looks_ % kLooksPerClockRead != 0) return false;
    return Clock::now() - lastToolkitTurn_ >= kToolkitInterval;
}

}  // namespace platform::qt
