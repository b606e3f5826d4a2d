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
    // may leave nothing with the focus once it closes, so that Tab and typing go nowhere. It is
    // given back here, once the box is gone, with the window made active again first, only where
    // nothing has it by then: mostly the window, active again as the box's window closed, has
    // given it back itself, and this call comes after the keys the browser took meanwhile (on a
    // busy machine Chromium runs them first), so that a Tab typed just after Space closed the box
    // was undone, the focus put back on the control it had left.
    QWidget* owner = shown->parentWidget() ? shown->parentWidget()->window() : nullptr;
    const QPointer<QWidget> hadFocus = owner ? owner->focusWidget() : QApplication::focusWidget();
    QObject::connect(shown, &QDialog::finished, qApp, [hadFocus] {
        QMetaObject::invokeMethod(
            qApp,
            [hadFocus] {
                const QWidget* now = QApplication::focusWidget();
                if (!hadFocus || (now && now->isVisible())) {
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
