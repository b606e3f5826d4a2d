// The keyboard focus around the out-of-range message as a screen reader meets it: a listener on
// the desktop's accessibility bus (focus_listener.py, run by with-accessibility-bus.sh) hears
// every control that gains the focus. When the message opens, the first it hears of is the
// message's 确定, with the message's text readable from the alert around it, and no control of
// the window on the way; once the message goes, the control that had the focus before it, and
// nothing else. Run under Wayland compositors (the message drawn inside the window) and under an
// X11 window manager (the message a window of its own).
#include "form_vantrel.h"
#include "named_control.h"
#include "toolkit_texts.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

#include <optional>

#ifndef VANTREL_FOCUS_LISTENER
#error "VANTREL_FOCUS_LISTENER is the accessibility bus listener, set by the build"
#endif
#ifndef VANTREL_SYSTEM_PYTHON3
#error "VANTREL_SYSTEM_PYTHON3 is the Python that runs the listener, set by the build"
#endif

namespace {

// One control gaining the focus, as the listener heard it.
struct Heard {
    QString name;
    QString container; // "alert" or "dialog" around it, if any
    QStringList texts; // what can be read out of that container
    QString mark;      // or none of these: a mark the test set (FocusListener::takeUntilMark)

    QString said() const {
        return container.isEmpty() ? name
                                   : QStringLiteral("%1 (in %2: %3)")
                                         .arg(name, container, texts.join(QStringLiteral(" | ")));
    }
};

QString said(const QList<Heard>& heard) {
    QStringList all;
    for (const Heard& one : heard) {
        all << one.said();
    }
    return all.isEmpty() ? QStringLiteral("nothing") : all.join(QStringLiteral(", then "));
}

// The listener process, started on the accessibility bus of the test's session.
class FocusListener {
public:
    bool start() {
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QStringLiteral(VANTREL_SYSTEM_PYTHON3),
                      {QStringLiteral(VANTREL_FOCUS_LISTENER),
                       QString::number(QCoreApplication::applicationPid())});
        // Its first line says it listens; the test's own loop serves its questions meanwhile.
        return QTest::qWaitFor([this] { return process.canReadLine(); }, 20000) &&
               process.readLine().trimmed() == "ready";
    }
    ~FocusListener() {
        process.closeWriteChannel();
        if (!process.waitForFinished(3000)) {
            process.kill();
            process.waitForFinished(3000);
        }
    }

    // Everything heard since the last call.
    QList<Heard> take() {
        read();
        return std::exchange(heard, {});
    }
    // Waits until `count` controls have been heard of (or a while has passed).
    bool waitFor(qsizetype count, int milliseconds = 10000) {
        return QTest::qWaitFor(
            [&] {
                read();
                return heard.size() >= count;
            },
            milliseconds);
    }

    // Sets a mark on the program (its window's accessible description, which the listener hears
    // too) and returns what was heard before it, once the mark is heard; nothing if it is not
    // heard within the bound. The program's events reach the listener in the order it sent them:
    // whatever it sent before the mark is in. The mark is dropped.
    std::optional<QList<Heard>> takeUntilMark(QWidget& window) {
        const QString mark = QStringLiteral("mark %1").arg(++marks);
        window.setAccessibleDescription(mark);
        qsizetype at = -1;
        const bool heardMark = QTest::qWaitFor(
            [&] {
                read();
                for (qsizetype i = 0; i < heard.size() && at < 0; ++i) {
                    if (heard[i].mark == mark) {
                        at = i;
                    }
                }
                return at >= 0;
            },
            10000);
        if (!heardMark) {
            return std::nullopt;
        }
        QList<Heard> before = heard.mid(0, at);
        heard.remove(0, at + 1);
        return before;
    }

private:
    void read() {
        while (process.canReadLine()) {
            const QJsonObject event = QJsonDocument::fromJson(process.readLine()).object();
            Heard one{event.value(QStringLiteral("name")).toString(),
                      event.value(QStringLiteral("container")).toString(),
                      {},
                      event.value(QStringLiteral("mark")).toString()};
            for (const QJsonValue& text : event.value(QStringLiteral("texts")).toArray()) {
                one.texts << text.toString();
            }
            heard << one;
        }
    }

    QProcess process;
    QList<Heard> heard;
    int marks = 0;
};

QString accessibleName(QWidget* widget) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

} // namespace

class MessageFocusTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<FormVantrel> form;
    std::unique_ptr<FocusListener> listener;

    template <typename T = QWidget> T* control(const QString& name) const {
        return namedControl<T>(*form, name);
    }

private slots:
    void initTestCase() {
        useChineseToolkitTexts(*QCoreApplication::instance());
        listener = std::make_unique<FocusListener>();
        QVERIFY2(listener->start(), "the listener on the accessibility bus did not start");
        // The toolkit's bridge joins the bus once the session has told it where the bus is.
        QTRY_VERIFY2_WITH_TIMEOUT(QAccessible::isActive(),
                                  "the toolkit is not on the accessibility bus", 10000);
    }
    void init() {
        form = std::make_unique<FormVantrel>();
        form->showCentred();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        // The keyboard is the window's (a control's focus is said only in the active window).
        QTRY_VERIFY(form->isActiveWindow());
    }
    void cleanup() { form.reset(); }
    void cleanupTestCase() { listener.reset(); }

    // From where the focus is (focused), how 显示 is pressed and how the message is dismissed.
    void focusGoesToTheMessageAndBack_data() {
        QTest::addColumn<QString>("focused");
        QTest::addColumn<QString>("press");
        QTest::addColumn<QString>("dismiss");
        const auto row = [](const char* name, const char* focused, const char* press,
                            const char* dismiss) {
            QTest::newRow(name) << QString::fromUtf8(focused) << QString::fromUtf8(press)
                                << QString::fromUtf8(dismiss);
        };
        row("Enter on 显示, Esc", "Command显示", "enter", "escape");
        row("Enter on 显示, Enter", "Command显示", "enter", "enter");
        row("click on 显示, click on 确定", "Command显示", "click", "ok");
        row("Enter on 显示, 关闭 on its bar", "Command显示", "enter", "close");
        // A screen reader's own press (its accessible action) leaves the focus where it is.
        row("in TD, 显示 pressed by its action, Esc", "TD", "action", "escape");
    }
    void focusGoesToTheMessageAndBack() {
        QFETCH(QString, focused);
        QFETCH(QString, press);
        QFETCH(QString, dismiss);
        const bool ownWindow = QGuiApplication::platformName() != QStringLiteral("wayland");
        if (dismiss == QStringLiteral("close") && ownWindow) {
            QSKIP("the message is a window of its own, with the manager's bar");
        }
        control<QLineEdit>(QStringLiteral("TD"))->setText(QStringLiteral("600"));
        QWidget* start = control(focused);
        QWidget* display = control(QStringLiteral("Command显示"));
        const QString startName = accessibleName(start);
        // The listener hears the start first: it and the toolkit's bridge are in touch. The
        // bridge learns of a new listener from the bus a moment after it registers, so the
        // focus moves there (from elsewhere) until it is heard.
        bool heardStart = false;
        for (int attempt = 0; attempt < 10 && !heardStart; ++attempt) {
            control(QStringLiteral("Command退出"))->setFocus(Qt::TabFocusReason);
            start->setFocus(Qt::TabFocusReason);
            heardStart = QTest::qWaitFor(
                [&] {
                    const QList<Heard> heard = listener->take();
                    return !heard.isEmpty() && heard.last().name == startName;
                },
                1000);
        }
        QVERIFY2(heardStart,
                 qPrintable(QStringLiteral("the listener never heard of %1").arg(startName)));
        QCOMPARE(QApplication::focusWidget(), start);
        // What the listener may still hear of that (the bridge may tell one focus twice) is
        // dropped: it comes before a mark set now.
        QVERIFY2(listener->takeUntilMark(*form), "the listener never heard the mark");

        QList<Heard> opening;
        bool shown = false;
        QTimer poll;
        poll.setInterval(20);
        connect(&poll, &QTimer::timeout, this, [&] {
            auto* box = form->findChild<QMessageBox*>();
            if (shown || !box || !box->isVisible()) {
                return;
            }
            shown = true;
            poll.stop();
            // Dismissed once the first control is heard of, as a user does who hears it.
            listener->waitFor(1);
            opening = listener->take();
            QAbstractButton* ok = box->button(QMessageBox::Ok);
            if (dismiss == QStringLiteral("ok")) {
                QTest::mouseClick(ok, Qt::LeftButton);
            } else if (dismiss == QStringLiteral("close")) {
                auto* bar = box->findChild<QWidget*>(QStringLiteral("ownTitleBar"));
                QTest::mouseClick(bar->findChild<QToolButton*>(QStringLiteral("ownClose")),
                                  Qt::LeftButton);
            } else {
                QWidget* keyboard = QApplication::focusWidget();
                QTest::keyClick(keyboard ? keyboard : box, dismiss == QStringLiteral("enter")
                                                               ? Qt::Key_Return
                                                               : Qt::Key_Escape);
            }
            if (box->isVisible()) {
                ok->click(); // not dismissed: end the run all the same; the checks below fail
            }
        });
        poll.start();
        if (press == QStringLiteral("enter")) {
            QTest::keyClick(display, Qt::Key_Return);
        } else if (press == QStringLiteral("click")) {
            QTest::mouseClick(display, Qt::LeftButton);
        } else {
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(display);
            accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        }
        QTRY_VERIFY2(shown, "no message came");
        QTRY_VERIFY2(!form->findChild<QMessageBox*>(), "the message stayed");

        // Once dismissed: whatever follows, until the window is active again (under X11 its
        // manager gives it the keyboard back) and something has been heard: what the dismissal
        // brought comes before a mark set then.
        QTRY_VERIFY(form->isActiveWindow());
        listener->waitFor(1);
        const std::optional<QList<Heard>> marked = listener->takeUntilMark(*form);
        QVERIFY2(marked, "the listener never heard the mark");
        const QList<Heard> closing = *marked;
        const QString heard = QStringLiteral("as the message opened, heard: %1; after it: %2")
                                  .arg(said(opening), said(closing));

        // Opening: the message's 确定 first, inside the alert that reads out its text.
        QVERIFY2(!opening.isEmpty() && opening.first().name == QStringLiteral("确定") &&
                     !opening.first().container.isEmpty() &&
                     opening.first().texts.contains(QStringLiteral("数值不在程序范围内。")),
                 qPrintable(heard));
        // Dismissed: the start again, and only it.
        QVERIFY2(!closing.isEmpty() && std::all_of(closing.begin(), closing.end(),
                                                   [&](const Heard& one) {
                                                       return one.name == startName &&
                                                              one.container.isEmpty();
                                                   }),
                 qPrintable(QStringLiteral("%1 (expected %2)").arg(heard, startName)));
        QCOMPARE(QApplication::focusWidget(), start);
    }
};

QTEST_MAIN(MessageFocusTest)
#include "tst_message_focus.moc"
