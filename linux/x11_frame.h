// The frame an X11 window manager puts around a window, as the manager itself announces it
// (_NET_FRAME_EXTENTS). Under some managers (mutter, metacity, kwin) Qt's own measure of the
// frame stays at none once the window is shown, and a window centred on that opens half its
// title bar's height above the centre.
#pragma once

#include <QMargins>

#include <functional>
#include <optional>

class QWindow;

// Asks the window manager, where one runs and offers it, for the frame it will put around this
// window, before the window is mapped, and waits a moment for the answer (in the window's own
// pixels, as its geometry is). Nothing where the
// platform is not X11, no manager runs, or none answers.
std::optional<QMargins> frameBeforeMapping(QWindow& window);

// For managers that frame a window only once it is mapped (kwin answers nothing beforehand,
// mutter a frame of none): calls `framed` once, with the frame, when the manager announces one
// other than `assumed`, within the first seconds. False, and nothing called, where the platform
// is not X11.
bool whenFramed(QWindow& window, QMargins assumed, std::function<void(QMargins)> framed);
