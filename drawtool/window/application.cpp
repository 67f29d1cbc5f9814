/*
 * Qt delivers events through notify, so the override can catch what a handler throws, show it
 * through dialogs() and report the event as not handled.
 */
#include "drawtool/window/application.h"

#include <exception>

#include "drawtool/window/dialogs.h"

namespace drawtool {

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        dialogs().showError(activeWindow(), QString::fromUtf8(error.what()));
    } catch (...) {
        dialogs().showError(activeWindow(), QStringLiteral("未知错误"));
    }
    return false;
}

}  // namespace drawtool
