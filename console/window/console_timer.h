#pragma once
// The console's timers: a positive interval in milliseconds runs the timer (restarting the
// interval when it already runs), 0 stops it.
#include <QTimer>

namespace console {

class ConsoleTimer : public QTimer {
    Q_OBJECT
public:
    using QTimer::QTimer;

    void setTimerInterval(int milliseconds) {
        if (milliseconds > 0)
            start(milliseconds);
        else
            stop();
    }
    // 0 while stopped.
    int timerInterval() const { return isActive() ? interval() : 0; }
};

}  // namespace console
