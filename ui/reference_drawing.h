// The reference drawing beside the results, compiled into the program: a bitmap drawn for
// ordinary screens, and a rendition at twice the resolution for high-density ones.
#pragma once

#include <QPixmap>

// The drawing for a screen of the given device pixel ratio, at the same logical size
// (216 × 426) on every screen. At ratio 1 it is the bitmap itself; above 1 it is the
// high-resolution rendition, resampled to the exact ratio where that is not 2, so that line work
// and lettering are as sharp as the rest of the window's text.
QPixmap referenceDrawing(qreal devicePixelRatio = 1.0);
