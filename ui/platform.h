// What the window asks of the platform it runs on, one function per question. The Linux desktop
// answers in linux/ (X11 and Wayland); platform_none.cpp answers where the toolkit places, frames
// and decorates the windows itself (Windows, the browser).
#pragma once

#include <QMargins>
#include <QMessageBox>
#include <QPoint>

#include <functional>
#include <memory>
#include <optional>

class QWidget;
class QWindow;

// Whether the program runs on Wayland, where the compositor places and frames windows.
bool onWayland();

// Title bars the program draws itself, for native Wayland. There the toolkit's own window
// decorations offer maximising and resizing whatever the window asks for, and either kills a
// fixed-size window (the compositor refuses its size), while the compositor may offer no
// decorations of its own. So under Wayland, where the compositor draws none, the program's
// windows are frameless and carry this bar (a message drawn inside its window carries it
// everywhere): the title, and only the buttons the window's flags ask for (minimise, close); a
// drag on it moves the window; nothing on it maximises or resizes.

// Whether the program's windows get their own title bar: under the Wayland platform, unless the
// compositor draws title bars itself, or the user chose a decoration (QT_WAYLAND_DECORATION) or
// asked for none at all.
bool usesOwnTitleBar();

// Makes `window` frameless and puts the title bar on its top edge, above what it holds: a window
// laid out by a layout gets a top margin for it, one of fixed positions has its controls moved
// down and grows by the bar's height. Call it before the window is first shown, once its flags
// are set. Nothing where the platform draws every window's title bar.
void addOwnTitleBar(QWidget& window);

// The frame an X11 window manager puts around a window, as the manager itself announces it
// (_NET_FRAME_EXTENTS). Under some managers (mutter, metacity, kwin) Qt's own measure of the
// frame stays at none once the window is shown, and a window centred on that opens half its
// title bar's height above the centre.

// Asks the window manager, where one runs and offers it, for the frame it will put around this
// window, before the window is mapped, and waits for the answer, at most 5 s (in the window's
// own pixels, as its geometry is). Nothing where the platform is not X11, no manager runs, or
// none answers.
std::optional<QMargins> frameBeforeMapping(QWindow& window);

// Shows the window through `show`, asking the X11 window manager to centre its frame, whatever
// its size, on where the window itself would be centred unframed (the window's centre gravity,
// which the manager keeps to as it maps the window). For managers that tell no frame, or a frame
// of none, before they map the window (kwin, mutter): the window opens in its place at once
// rather than jump once framed. Where the manager tells no frames beforehand (kwin), the window
// is mapped before `show`, which comes once the manager has taken the window in (it shows none
// before that anyway), or after 1 s. Just `show` where the platform is not X11 or no manager
// runs.
void showWithFrameAboutCentre(QWindow& window, const std::function<void()>& show);

// Where the window's client area is on the screen now, as the X11 server has it (in the window's
// own pixels): the toolkit learns of a manager's move only some events later. Nothing where the
// platform is not X11.
std::optional<QPoint> placeOnScreen(QWindow& window);

// For managers that frame a window only once it is mapped (kwin answers nothing beforehand,
// mutter a frame of none): calls `framed` once, with the frame, when the manager announces one
// other than `assumed`, within the first seconds. False, and nothing called, where the platform
// is not X11.
bool whenFramed(QWindow& window, QMargins assumed, std::function<void(QMargins)> framed);

// A message drawn inside its window, for Wayland. There a program has no say in where its
// windows go, and compositors place a message window as they please: GNOME in the screen's
// corner, sway in its middle, some far from the window it belongs to; under KDE's frame it can
// even be minimised apart, leaving the window blocked. Inside the window it is always over it,
// cannot be minimised or moved away from it, and blocks it until dismissed.

// Shows `box` centred inside `window`, over a shade that covers the window and keeps every
// click, key and shortcut from the window's own controls, with its title on a bar of the
// program's own; returns once it is dismissed (OK, Enter, Escape or the bar's close button).
// Where the platform has no such message, the box waits as a window of its own.
void runMessageOverWindow(QWidget& window, std::unique_ptr<QMessageBox> box);
