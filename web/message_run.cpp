// The browser's message box: a click handler cannot wait inside the page's event loop without
// asyncify (which makes the download half as large again), so the box is shown modal and the
// run goes on; what it writes afterwards is the same, and nothing else reaches the window until
// the box is dismissed.
#include "message_run.h"

#include <QApplication>
#include <QPointer>

void runMessage(std::unique_ptr<QMessageBox> box) {
    QMessageBox* shown = box.release();
    // An exec'd box gives the keyboard back to the control that had it; one that is only shown
    // leaves nothing with the focus once it closes, so that Tab and typing go nowhere. It is
    // given back here, once the box is gone, with the window made active again first.
    QWidget* owner = shown->parentWidget() ? shown->parentWidget()->window() : nullptr;
    const QPointer<QWidget> hadFocus = owner ? owner->focusWidget() : QApplication::focusWidget();
    QObject::connect(shown, &QDialog::finished, qApp, [hadFocus] {
        QMetaObject::invokeMethod(
            qApp,
            [hadFocus] {
                if (!hadFocus) {
                    return;
                }
                hadFocus->window()->activateWindow();
                hadFocus->setFocus(Qt::ActiveWindowFocusReason);
            },
            Qt::QueuedConnection);
    });
    shown->setAttribute(Qt::WA_DeleteOnClose);
    shown->setWindowModality(Qt::ApplicationModal);
    shown->show();
}
