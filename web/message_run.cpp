// The browser's message box: a click handler cannot wait inside the page's event loop without
// asyncify (which makes the download half as large again), so the box is shown modal and the
// run goes on; what it writes afterwards is the same, and nothing else reaches the window until
// the box is dismissed.
#include "message_run.h"

void runMessage(std::unique_ptr<QMessageBox> box) {
    QMessageBox* shown = box.release();
    shown->setAttribute(Qt::WA_DeleteOnClose);
    shown->setWindowModality(Qt::ApplicationModal);
    shown->show();
}
