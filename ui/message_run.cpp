#include "message_run.h"

#include "platform.h"

void runMessage(std::unique_ptr<QMessageBox> box) {
    // The compositor, not the program, places a message window under Wayland, and places it
    // anywhere: the message goes inside its window instead.
    if (QWidget* window = box->parentWidget(); window && onWayland()) {
        runMessageOverWindow(*window, std::move(box));
        return;
    }
    box->exec();
}
