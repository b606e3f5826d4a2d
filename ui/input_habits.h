// Keyboard and mouse as on the desktops the window's layout comes from.
#pragma once

class QAbstractButton;
class QComboBox;

// Enter and Return on the focused button press it, as Space does, without making it a default
// button: Enter anywhere else still does nothing.
void pressOnEnter(QAbstractButton& button);

// The wheel turns the box's choice only while the box has the focus, so that scrolling over the
// window never changes a connection type unasked.
void wheelOnlyWhenFocused(QComboBox& combo);
