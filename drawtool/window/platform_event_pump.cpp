#include "drawtool/window/platform_event_pump.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <QThread>

#include "platform/event_source.h"
#include "platform/pending_events.h"

namespace drawtool {

PlatformEventPump::PlatformEventPump(QObject* parent) : QObject(parent) {
    int fd = platform::eventSourceFd();
    if (fd >= 0) {
        notifier_ = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        connect(notifier_, &QSocketNotifier::activated, this, [] { platform::dispatchPlatformEvents(); });
    }
    if (auto* dispatcher = QAbstractEventDispatcher::instance(QThread::currentThread()))
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this,
                [] { platform::dispatchPlatformEvents(); });
    // A drawing's pixel loop lets both kinds of events run: the layer's first, so that an F2
    // read now is handled by the Qt pass that follows.
    platform::setPendingEventsHook([] {
        platform::dispatchPlatformEvents();
        QCoreApplication::processEvents();
    });
}

PlatformEventPump::~PlatformEventPump() { platform::setPendingEventsHook({}); }

}  // namespace drawtool
