/*
 * Fills in QT_QPA_PLATFORM on Windows only; a value already there, even empty, stays.
 */
#include "preferred_platform.h"

#include <QByteArray>
#include <QtGlobal>

void choosePreferredPlatform() {
#ifdef Q_OS_WIN
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", VANTREL_WINDOWS_PLATFORM);
    }
#endif
}
