#include "message_run.h"

#include "message_over_window.h"
#include "own_title_bar.h"

void runMessage(std::unique_ptr<QMessageBox> box) {
    // The compositor, not the program, places a message window under Wayland, and places it
    // anywhere: the message goes inside its window instead.
    if (QWidget* window = box->parentWidget(); window && onWayland()) {
        runMessageOverWindow(*window, std::move(box));
        return;
    }
    box->exec();
}
