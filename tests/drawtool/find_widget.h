#pragma once
// The tool's windows keep their widgets to themselves; a test finds one by the object name the
// window gives it (the names of the window's description: "Edit2", "StatusBar1", "N12" …).
#include <QObject>
#include <QString>
#include <cstdio>
#include <cstdlib>

namespace drawtooltest {

// The descendant of window named name, of type T; nullptr when there is none (a window that is
// not shown yet, or has gone).
template <class T>
T* widgetIfPresent(const QObject& window, const char* name) {
    return window.findChild<T*>(QString::fromUtf8(name));
}

// The descendant of window named name, of type T, which the window always has: a missing one is
// a test that no longer matches the window, and ends the test program saying which.
template <class T>
T* findWidget(const QObject& window, const char* name) {
    T* found = widgetIfPresent<T>(window, name);
    if (found == nullptr) {
        std::fprintf(stderr, "no widget \"%s\" of the expected type in %s\n", name,
                     window.objectName().toUtf8().constData());
        std::abort();
    }
    return found;
}

}  // namespace drawtooltest
