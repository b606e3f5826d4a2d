// How the window's message box runs until the user dismisses it.
#pragma once

#include <QMessageBox>

#include <memory>

// On the desktop the box waits in its own event loop, modal, and returns once dismissed; under
// Wayland it is drawn inside the window it belongs to (runMessageOverWindow, platform.h). Where a
// click cannot wait (the browser, whose page must return to its own loop), the box is shown
// application-modal, deletes itself when dismissed and gives the keyboard back to the control
// that had it; this returns at once.
void runMessage(std::unique_ptr<QMessageBox> box);
