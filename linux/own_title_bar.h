// Title bars the program draws itself, for native Wayland. There the toolkit's own window
// decorations offer maximising and resizing whatever the window asks for, and either kills a
// fixed-size window (the compositor refuses its size), while the compositor may offer no
// decorations of its own. So under Wayland, where the compositor draws none, the program's
// windows are frameless and carry this bar (a message drawn inside its window carries it
// everywhere): the title, and only the buttons the window's flags ask for (minimise, close); a
// drag on it moves the window; nothing on it maximises or resizes.
#pragma once

class QWidget;

// Whether the program runs on Wayland, where the compositor places and frames windows.
bool onWayland();

// Whether the program's windows get their own title bar: under the Wayland platform, unless the
// compositor draws title bars itself, or the user chose a decoration (QT_WAYLAND_DECORATION) or
// asked for none at all.
bool usesOwnTitleBar();

// Makes `window` frameless and puts the title bar on its top edge, above what it holds: a window
// laid out by a layout gets a top margin for it, one of fixed positions has its controls moved
// down and grows by the bar's height. Call it before the window is first shown, once its flags
// are set.
void addOwnTitleBar(QWidget& window);
