#include "x11_frame.h"

// Where there is no X11 (Windows, the browser), the platform knows the frame itself.
std::optional<QMargins> frameBeforeMapping(QWindow&) {
    return std::nullopt;
}

bool whenFramed(QWindow&, QMargins, std::function<void(QMargins)>) {
    return false;
}
