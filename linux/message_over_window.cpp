#include "platform.h"

#include <QAbstractButton>
#include <QEvent>
#include <QPainter>
#include <QPointer>

#include <vector>

namespace {

// Covers the whole window, bar included: dims it, outlines the message it holds in the middle,
// and follows the window's size.
class MessageShade final : public QWidget {
public:
    MessageShade(QWidget& window, QWidget& box) : QWidget(&window), window(window), box(box) {
        setObjectName(QStringLiteral("messageShade"));
        setGeometry(window.rect());
        window.installEventFilter(this);
        box.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (watched == &window && type == QEvent::Resize) {
            setGeometry(window.rect());
            centreBox();
        } else if (watched == &box && (type == QEvent::Resize || type == QEvent::Show)) {
            centreBox();
        }
        return false;
    }

    // Tab and Shift+Tab go round the message's own controls, never out to the blocked window.
    bool focusNextPrevChild(bool next) override {
        QList<QWidget*> stops;
        for (QWidget* child : box.findChildren<QWidget*>()) {
            if (child->isVisible() && child->isEnabled() && (child->focusPolicy() & Qt::TabFocus)) {
                stops << child;
            }
        }
        if (stops.isEmpty()) {
            return true;
        }
        const qsizetype at = stops.indexOf(window.focusWidget());
        const qsizetype to = at < 0 ? 0 : (at + (next ? 1 : stops.size() - 1)) % stops.size();
        stops[to]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }

    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor(0, 0, 0, 80));
        p.setPen(palette().color(QPalette::Shadow));
        p.drawRect(box.geometry().adjusted(-1, -1, 0, 0));
    }

private:
    void centreBox() {
        box.move((width() - box.width()) / 2, (height() - box.height()) / 2);
        update();
    }

    QWidget& window;
    QWidget& box;
};

// Keeps the window's own controls from every click, key and shortcut while the message is up,
// and gives them back as they were.
class DisabledWhileShown {
public:
    DisabledWhileShown(QWidget& window, const QWidget& keep) {
        for (QWidget* child : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (child != &keep && child->isEnabled()) {
                child->setEnabled(false);
                disabled.emplace_back(child);
            }
        }
    }
    ~DisabledWhileShown() {
        for (const QPointer<QWidget>& child : disabled) {
            if (child) {
                child->setEnabled(true);
            }
        }
    }
    DisabledWhileShown(const DisabledWhileShown&) = delete;
    DisabledWhileShown& operator=(const DisabledWhileShown&) = delete;

private:
    std::vector<QPointer<QWidget>> disabled;
};

} // namespace

void runMessageOverWindow(QWidget& window, std::unique_ptr<QMessageBox> box) {
    // The bar takes its buttons from the box's flags while it is still a window of its own.
    addOwnTitleBar(*box);
    QMessageBox* message = box.release();
    // The control that has the keyboard gets it back once the message goes, as from a message
    // window of its own.
    const QPointer<QWidget> focusedBefore = window.focusWidget();
    // The window owns the shade, and the shade the message: both go with it, whenever it goes.
    const QPointer<MessageShade> shade = new MessageShade(window, *message);
    message->setParent(shade, Qt::Widget);
    // A window paints its own background; a widget inside one must be asked to.
    message->setAutoFillBackground(true);
    shade->show();
    shade->raise();
    message->show();
    // The keyboard goes straight to the message's button, as when a message window opens, and
    // before the window's controls are blocked: a blocked control that held it would hand it on
    // along the window's focus order first, and a screen reader would call out each one.
    const QList<QAbstractButton*> buttons = message->buttons();
    if (!buttons.isEmpty()) {
        buttons.first()->setFocus(Qt::ActiveWindowFocusReason);
    }
    {
        const DisabledWhileShown blocked(window, *shade);
        message->exec();
    }
    // Back to where it was, with a focus event, once that control takes input again.
    if (focusedBefore && focusedBefore->isEnabled() && focusedBefore->isVisible()) {
        focusedBefore->setFocus(Qt::ActiveWindowFocusReason);
    }
    delete shade.data();
}
