// The standard series of parallel key lengths L in millimetres, as the window lists them for
// reference; every key length range starts and ends on one of them.
#pragma once

#include <QStringList>

inline QStringList keyLengthSeries() {
    return QStringLiteral("6 8 10 12 14 16 18 20 22 25 28 32 36 40 45 50 56 63 70 80 90 100 110 "
                          "125 140 160 180 200 220 250 280 320 360 400 450 500")
        .split(u' ');
}
