// Loaded into the built program (LD_PRELOAD) by tst_started_program, so that a test sees the
// program exactly as main() made it. Once the program's application object exists, it waits for
// the window, does what VANTREL_PROBE asks, writes what it saw to standard error, one
// "probe: KEY: VALUE" line each, and closes the window, which ends the program:
//   message  types 600 into the diameter, clicks 显示, reports the message box (title, text,
//            each button) and dismisses it with its OK button;
//   menu     reports the actions of the diameter's context menu.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <cstdio>

namespace {

void report(const char* key, const QString& value) {
    std::fprintf(stderr, "probe: %s: %s\n", key, value.toUtf8().constData());
}

QWidget* programWindow() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->findChild<QPushButton*>(QStringLiteral("Command显示"))) {
            return window;
        }
    }
    return nullptr;
}

QMessageBox* shownMessage(QWidget& window) {
    for (QMessageBox* box : window.findChildren<QMessageBox*>()) {
        if (box->isVisible()) {
            return box;
        }
    }
    return nullptr;
}

// Runs `step` every few milliseconds until it says it is done, never again after that: the
// timer stops at once, for a deletion left for later waits while a message's own loop runs.
template <typename Step> void repeatUntilDone(Step step) {
    auto* timer = new QTimer(qApp);
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, step]() mutable {
        timer->stop();
        if (step()) {
            timer->deleteLater();
        } else {
            timer->start();
        }
    });
    timer->start();
}

void probeMessage(QWidget& window) {
    window.findChild<QLineEdit*>(QStringLiteral("TD"))->setText(QStringLiteral("600"));
    // Queued: the click waits in the message's own loop, where the next step finds it.
    QMetaObject::invokeMethod(window.findChild<QPushButton*>(QStringLiteral("Command显示")),
                              &QAbstractButton::click, Qt::QueuedConnection);
    repeatUntilDone([&window] {
        QMessageBox* box = shownMessage(window);
        if (!box) {
            return false;
        }
        report("title", box->windowTitle());
        report("text", box->text());
        for (QAbstractButton* button : box->buttons()) {
            report("button", button->text());
        }
        box->button(QMessageBox::Ok)->click();
        QMetaObject::invokeMethod(&window, &QWidget::close, Qt::QueuedConnection);
        return true;
    });
}

void probeMenu(QWidget& window) {
    const std::unique_ptr<QMenu> menu(
        window.findChild<QLineEdit*>(QStringLiteral("TD"))->createStandardContextMenu());
    for (const QAction* action : menu->actions()) {
        if (!action->isSeparator()) {
            report("action", action->text());
        }
    }
    window.close();
}

void startProbe() {
    const QByteArray probe = qgetenv("VANTREL_PROBE");
    repeatUntilDone([probe] {
        QWidget* window = programWindow();
        if (!window) {
            return false;
        }
        report("started", QString::fromLatin1(probe));
        if (probe == "message") {
            probeMessage(*window);
        } else if (probe == "menu") {
            probeMenu(*window);
        } else {
            window->close();
        }
        return true;
    });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(startProbe)
