// Finds a control of a window by its object name, as the tests drive the window: a control
// that is not there ends the test run at once, naming it.
#pragma once

#include <QObject>
#include <QString>
#include <QWidget>

template <typename T = QWidget> T* namedControl(const QObject& window, const QString& name) {
    T* found = window.findChild<T*>(name);
    if (!found) {
        qFatal("no control named %s", qPrintable(name));
    }
    return found;
}
