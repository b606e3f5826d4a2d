// Fitting the platform's look to a form laid out for a classic desktop: its font, and frames
// whose caption sits on the frame line.
#pragma once

#include <QStringList>

class QLineEdit;
class QWidget;

// The family of the font compiled into the program: a subset of Noto Sans Mono CJK SC holding
// every character the program shows, so that its texts look the same on every system.
QString embeddedFontFamily();

// Makes the embedded font known to the toolkit (once; later calls do nothing). Call it before the
// form is set up, so that it is laid out in that font from the start.
void registerEmbeddedFont();

// Families whose 9-point face has the metrics the form was laid out for, CJK characters 12 px
// wide and Latin letters and digits half that, in the order they are tried. The form carries
// the first, the embedded one; where none is installed, the platform's font is taken.
QStringList formFontFamilies();

// Gives the form the first installed family of formFontFamilies(), or the platform's font
// (registerEmbeddedFont() first, so that the embedded one is among them).
void useFormFont(QWidget& form);

// The form places a frame's first control 16 px below the frame's top, for a caption drawn on
// the frame line. Styles that set the caption above the frame (Fusion, Breeze, macOS) would run
// the line through those controls; such frames get the classic style, which draws the caption
// on it.
void keepCaptionsOnFrameLines(QWidget& form);

// A widget that takes the focus but draws no focus mark of its own (the picture box): while it
// has the focus, the style's focus rectangle is drawn around it, over its border, leaving what
// it shows inside untouched.
void markFocusAround(QWidget& widget);

// The box the user types in follows the palette, dark ones included. A style that paints boxes in
// a fixed colour unless the box's own palette names one (Windows' own) would leave light text on
// a white box under a dark palette: the box then names the palette's colour as its own.
void paintBoxInThePalette(QLineEdit& box);
