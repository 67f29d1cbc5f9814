#pragma once
// The programs' application object. An error that reaches Qt's loop from any slot or event
// handler (a timer's, a mouse handler's, a queued call's) ends that handler and shows an error
// box, instead of ending the program.
//
// Thread rule: the window thread.
#include <QApplication>
#include <QString>

#include <functional>

namespace platform::qt {

class Application : public QApplication {
    Q_OBJECT
public:
    // How a program shows such an error; the active window is the box's parent (may be null).
    using ErrorBox = std::function<void(QWidget* activeWindow, const QString& text)>;

    // errorBox empty: a critical message box titled with the application's name.
    Application(int& argc, char** argv, ErrorBox errorBox = {});
    bool notify(QObject* receiver, QEvent* event) override;

private:
    ErrorBox errorBox_;
};

}  // namespace platform::qt
