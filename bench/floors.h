// The floors the program's start is measured against: windows that do only what any program
// showing this window must do, so that what the program takes beyond them is its own.
#pragma once

#include <QWidget>

#include <memory>

// Both take the embedded font registered (registerEmbeddedFont()) before they are made.

// The toolkit's floor: a plain window of the form's size and title with one line of Chinese in
// the program's embedded font.
std::unique_ptr<QWidget> makeBareFloor();

// The form's floor: the Designer form itself, through uic, in the embedded font, with the
// reference drawing decoded into its picture box, titled and fixed in size. Nothing is wired
// and nothing else is set up: no lookup, no message, no icon, no translation, no platform's
// own frame or title bar.
std::unique_ptr<QWidget> makeFormFloor();

// Centres the window's client area on its screen, as a plain Qt program would: no frame asked
// for, no second placing once the window manager has framed it.
void centreSimply(QWidget& window);
