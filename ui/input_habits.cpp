/*
 * Each function here hangs an event filter on one control, which owns it as its parent, so the
 * stored reference stays good while events arrive. The filter sees the control's events first:
 * true ends the handling there, false passes the event on.
 */
#include "input_habits.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>

namespace {

class EnterPresses final : public QObject {
public:
    explicit EnterPresses(QAbstractButton& button) : QObject(&button), button(button) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &button || event->type() != QEvent::KeyPress) {
            return false;
        }
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Enter on the number pad carries KeypadModifier; masked out, it counts as plain, while
        // Ctrl+Enter still goes to the button.
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        if (!enter || modifiers != Qt::NoModifier) {
            return false;
        }
        // A held key presses once; its repeats are swallowed.
        if (!key->isAutoRepeat()) {
            button.click();
        }
        return true;
    }

private:
    QAbstractButton& button;
};

class FocusedWheel final : public QObject {
public:
    explicit FocusedWheel(QComboBox& combo) : QObject(&combo), combo(combo) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &combo || event->type() != QEvent::Wheel) {
            return false;
        }
        const QWidget* focus = QApplication::focusWidget();
        // In an editable box the focus sits on the edit field inside, so descendants count too.
        const bool focused = focus && (focus == &combo || combo.isAncestorOf(focus));
        if (focused) {
            return false;
        }
        // Filtered but ignored, the wheel event goes on to the parent widget, which may scroll
        // with it.
        event->ignore();
        return true;
    }

private:
    QComboBox& combo;
};

} // namespace

void pressOnEnter(QAbstractButton& button) {
    button.installEventFilter(new EnterPresses(button));
}

void wheelOnlyWhenFocused(QComboBox& combo) {
    // The wheel would otherwise give the box the focus first, and then turn it.
    combo.setFocusPolicy(Qt::StrongFocus);
    combo.installEventFilter(new FocusedWheel(combo));
}
