// A message drawn inside its window, for Wayland. There a program has no say in where its
// windows go, and compositors place a message window as they please: GNOME in the screen's
// corner, sway in its middle, some far from the window it belongs to; under KDE's frame it can
// even be minimised apart, leaving the window blocked. Inside the window it is always over it,
// cannot be minimised or moved away from it, and blocks it until dismissed.
#pragma once

#include <QMessageBox>

#include <memory>

// Shows `box` centred inside `window`, over a shade that covers the window and keeps every
// click, key and shortcut from the window's own controls, with its title on a bar of the
// program's own; returns once it is dismissed (OK, Enter, Escape or the bar's close button).
void runMessageOverWindow(QWidget& window, std::unique_ptr<QMessageBox> box);
