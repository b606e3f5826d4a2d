#include "message_run.h"

void runMessage(std::unique_ptr<QMessageBox> box) {
    box->exec();
}
