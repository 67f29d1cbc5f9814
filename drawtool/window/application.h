#pragma once
// The drawing tool's application object. An error that reaches the event loop from any slot or
// event handler (a timer's, a mouse handler's, a queued call's) ends that handler and shows the
// error box of the commands, instead of ending the program.
#include <QApplication>

namespace drawtool {

class TApplication : public QApplication {
    Q_OBJECT
public:
    TApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace drawtool
