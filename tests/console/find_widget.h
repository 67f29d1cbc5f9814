#pragma once
// The console's controls as a player names them: tests find them by their object names, not
// through members of the window classes.
#include <gtest/gtest.h>

#include <QObject>
#include <QString>

namespace consoletest {

// The control called `name` of type T anywhere under `root`; a control that is not there fails
// the test, and the test's next use of it ends the test rather than run on a wrong control.
template <typename T>
T* findWidget(const QObject& root, const char* name) {
    T* found = root.findChild<T*>(QString::fromUtf8(name));
    if (!found) ADD_FAILURE() << "no control " << name << " under " << root.objectName().toStdString();
    return found;
}

}  // namespace consoletest
