// Fitting the platform's look to a form laid out for a classic desktop: its font, and frames
// whose caption sits on the frame line.
#pragma once

#include <QStringList>

class QWidget;

// Families whose 9-point face has the metrics the form was laid out for, CJK characters 12 px
// wide and Latin letters and digits half that, in the order they are tried. The form carries
// the first; where none is installed, the platform's font is taken.
QStringList formFontFamilies();

// Gives the form the first installed family of formFontFamilies(), or the platform's font.
void useFormFont(QWidget& form);

// The form places a frame's first control 16 px below the frame's top, for a caption drawn on
// the frame line. Styles that set the caption above the frame (Fusion, Breeze, macOS) would run
// the line through those controls; such frames get the classic style, which draws the caption
// on it.
void keepCaptionsOnFrameLines(QWidget& form);
