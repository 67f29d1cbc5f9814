/*
 * Catches what an event handler throws while Qt delivers an event and passes its text to the error
 * box.
 */
#include "platform/qt/application.h"

#include <QMessageBox>

#include <exception>

namespace platform::qt {

Application::Application(int& argc, char** argv, ErrorBox errorBox)
    : QApplication(argc, argv), errorBox_(std::move(errorBox)) {
    // notify calls errorBox_ from its catch blocks, where an empty function would throw again, so
    // it is filled here.
    if (!errorBox_)
        errorBox_ = [](QWidget* parent, const QString& text) {
            QMessageBox::critical(parent, QApplication::applicationName(), text, QMessageBox::Ok);
        };
}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        errorBox_(activeWindow(), QString::fromUtf8(error.what()));
    } catch (...) {
        errorBox_(activeWindow(), QStringLiteral("未知错误"));
    }
    return false;
}

}  // namespace platform::qt
