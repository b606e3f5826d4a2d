// Waits for the next modal message box, notes what it says and dismisses it with a click on
// OK, so that a test can click a button that opens one.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

struct CaughtMessage {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QList<QMessageBox::StandardButton> buttons;
    bool modal = false;
    QWidget* parent = nullptr;
    QStringList buttonTexts; // as shown, mnemonics included
    Qt::WindowFlags flags;
};

class MessageCatcher : public QObject {
public:
    MessageCatcher() {
        poll.setInterval(10);
        connect(&poll, &QTimer::timeout, this, &MessageCatcher::catchOne);
        poll.start();
    }

    QList<CaughtMessage> caught;

private:
    void catchOne() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) {
            return;
        }
        CaughtMessage message;
        message.title = box->windowTitle();
        message.text = box->text();
        message.icon = box->icon();
        message.modal = box->isModal();
        message.parent = box->parentWidget();
        for (QAbstractButton* button : box->buttons()) {
            message.buttons << box->standardButton(button);
            message.buttonTexts << button->text();
        }
        message.flags = box->windowFlags();
        caught << message;
        if (QAbstractButton* ok = box->button(QMessageBox::Ok)) {
            QTest::mouseClick(ok, Qt::LeftButton);
        } else {
            box->reject();
        }
    }

    QTimer poll;
};
