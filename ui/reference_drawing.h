// The reference drawing beside the results, compiled into the program as a bitmap.
#pragma once

#include <QPixmap>

QPixmap referenceDrawing();
