#include "platform.h"

// Where the toolkit places, frames and decorates the windows itself (Windows, the browser): no
// compositor places them, the platform draws every title bar and knows every frame.
bool onWayland() {
    return false;
}

bool usesOwnTitleBar() {
    return false;
}

void addOwnTitleBar(QWidget&) {}

std::optional<QMargins> frameBeforeMapping(QWindow&) {
    return std::nullopt;
}

void showWithFrameAboutCentre(QWindow&, const std::function<void()>& show) {
    show();
}

std::optional<QPoint> placeOnScreen(QWindow&) {
    return std::nullopt;
}

bool whenFramed(QWindow&, QMargins, std::function<void(QMargins)>) {
    return false;
}

void runMessageOverWindow(QWidget&, std::unique_ptr<QMessageBox> box) {
    box->exec();
}
