// The window and its message under a real Wayland compositor (run by run-under-wayland.sh under
// weston, mutter and kwin): no decoration of the toolkit's, whose maximise and resize kill a
// fixed-size window, but the compositor's title bar where it draws them, elsewhere one of the
// program's own with the title in full, only the buttons the window asks for, and nothing on it
// that maximises or resizes; the message drawn inside the window, over it, modal.
#include "form_vantrel.h"
#include "named_control.h"
#include "toolkit_texts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QToolButton>
#include <QWindow>
#include <QtTest>

namespace {

QStringList buttonNames(const QWidget& bar) {
    QStringList names;
    for (const QToolButton* button : bar.findChildren<QToolButton*>()) {
        names << button->objectName();
    }
    names.sort();
    return names;
}

// The title as the bar shows it: all of it, not cut short.
void verifyTitleInFull(const QWidget& bar, const QString& title) {
    const auto* label = bar.findChild<QLabel*>(QStringLiteral("ownTitle"));
    QVERIFY(label);
    QCOMPARE(label->text(), title);
    QVERIFY2(label->width() >= label->fontMetrics().horizontalAdvance(title),
             qPrintable(QStringLiteral("title %1 px wide in %2 px")
                            .arg(label->fontMetrics().horizontalAdvance(title))
                            .arg(label->width())));
}

// The X display a nested compositor draws its screen on, where a test can take pictures and
// move the real pointer (run-under-wayland.sh gives weston's); empty where there is none.
QString hostDisplay() {
    return qEnvironmentVariable("VANTREL_COMPOSITOR_HOST_DISPLAY");
}

// Runs an X11 tool (import, xdotool) on the host display.
QByteArray onHostDisplay(const QString& program, const QStringList& arguments) {
    QProcess tool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), hostDisplay());
    tool.setProcessEnvironment(environment);
    tool.start(program, arguments);
    if (!tool.waitForFinished(10000) || tool.exitCode() != 0) {
        qWarning() << program << arguments << tool.readAllStandardError();
        return {};
    }
    return tool.readAllStandardOutput();
}

// The real pointer on the host display, moved in small steps, as a hand moves it: weston follows
// the X pointer's motion, and takes no notice of a first jump into its screen.
struct HostPointer {
    QPoint at;

    HostPointer() {
        // Into the top-left corner, however far off weston's pointer starts.
        for (int i = 0; i < 3; ++i) {
            onHostDisplay(QStringLiteral("xdotool"),
                          {QStringLiteral("mousemove_relative"), QStringLiteral("--"),
                           QStringLiteral("-2000"), QStringLiteral("-2000")});
            QTest::qWait(50);
        }
    }
    void moveTo(QPoint target) {
        const QPoint from = at;
        for (int step = 1; step <= 8; ++step) {
            at = from + (target - from) * step / 8;
            onHostDisplay(
                QStringLiteral("xdotool"),
                {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())});
            QTest::qWait(30);
        }
    }
    void button(const QString& upOrDown) {
        onHostDisplay(QStringLiteral("xdotool"), {upOrDown, QStringLiteral("1")});
        QTest::qWait(100);
    }
};

// Where `part` of the window (in the window's coordinates) shows on the host's screen: the
// compositor copies the window's pixels unscaled, so the one place where a grid of them all
// match.
std::optional<QPoint> windowOnScreen(QWidget& window, const QRect& part) {
    const QImage screen =
        QImage::fromData(onHostDisplay(QStringLiteral("import"),
                                       {QStringLiteral("-window"), QStringLiteral("root"),
                                        QStringLiteral("png:-")}))
            .convertToFormat(QImage::Format_RGB32);
    const QImage drawn = window.grab(part).toImage().convertToFormat(QImage::Format_RGB32);
    if (screen.isNull() || drawn.isNull()) {
        return std::nullopt;
    }
    std::vector<QPoint> grid;
    for (int y = 0; y < drawn.height(); y += drawn.height() / 9 + 1) {
        for (int x = 0; x < drawn.width(); x += drawn.width() / 9 + 1) {
            grid.emplace_back(x, y);
        }
    }
    std::optional<QPoint> found;
    for (int y = 0; y + drawn.height() <= screen.height(); ++y) {
        for (int x = 0; x + drawn.width() <= screen.width(); ++x) {
            const bool matches = std::all_of(grid.begin(), grid.end(), [&](const QPoint& p) {
                return screen.pixel(x + p.x(), y + p.y()) == drawn.pixel(p);
            });
            if (matches) {
                if (found) {
                    return std::nullopt; // not one place
                }
                found = QPoint(x, y) - part.topLeft();
            }
        }
    }
    return found;
}

} // namespace

class WaylandTitleBarTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<FormVantrel> form;

    template <typename T = QWidget> T* control(const QString& name) const {
        return namedControl<T>(*form, name);
    }

    // Clicks 显示 with the given diameter; `whileShown` runs on the message, if one comes.
    void display(const QString& diameter, const std::function<void(QMessageBox&)>& whileShown) {
        auto* td = control<QLineEdit>(QStringLiteral("TD"));
        td->setFocus();
        td->selectAll();
        QTest::keyClicks(td, diameter);
        bool shown = false;
        QTimer poll;
        poll.setInterval(20);
        connect(&poll, &QTimer::timeout, this, [&] {
            auto* box = form->findChild<QMessageBox*>();
            if (box && box->isVisible() && !shown) {
                shown = true;
                whileShown(*box);
                if (box->isVisible()) {
                    box->button(QMessageBox::Ok)->click();
                }
            }
        });
        poll.start();
        QTest::mouseClick(control(QStringLiteral("Command显示")), Qt::LeftButton);
    }

    // Whose title bar the main window wears here: the compositor's, where it draws them (kwin),
    // or the program's own; the test's runner says which to expect of its compositor.
    static bool compositorBar() { return qgetenv("VANTREL_EXPECTED_TITLE_BAR") == "compositor"; }

private slots:
    // As the program starts: the toolkit's texts in Chinese.
    void initTestCase() { useChineseToolkitTexts(*QCoreApplication::instance()); }
    void init() {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("wayland"));
        form = std::make_unique<FormVantrel>();
        form->showCentred();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }
    void cleanup() { form.reset(); }

    void windowWearsOneTitleBar() {
        auto* bar = form->findChild<QWidget*>(QStringLiteral("ownTitleBar"));
        if (compositorBar()) {
            // The compositor's bar, and none of the toolkit's or the program's beside it.
            QVERIFY(!form->windowHandle()->flags().testFlag(Qt::FramelessWindowHint));
            QVERIFY(!bar);
            QCOMPARE(form->windowHandle()->frameMargins(), QMargins());
            QCOMPARE(form->size(), QSize(489, 440));
            QCOMPARE(form->minimumSize(), form->maximumSize());
            return;
        }
        QVERIFY(form->windowHandle()->flags().testFlag(Qt::FramelessWindowHint));
        QVERIFY(bar);
        QCOMPARE(bar->geometry().topLeft(), QPoint(0, 0));
        QCOMPARE(bar->width(), form->width());
        verifyTitleInFull(*bar, QStringLiteral("Vantrel"));
        QCOMPARE(buttonNames(*bar), (QStringList{"ownClose", "ownMinimise"}));
        // Below the bar, the form as it is everywhere: 489 × 440, the drawing at its top-left.
        QCOMPARE(form->size(), QSize(489, 440 + bar->height()));
        QCOMPARE(form->minimumSize(), form->maximumSize());
        QCOMPARE(control(QStringLiteral("Picture1"))->pos(), QPoint(0, bar->height()));
    }

    void doubleClickOnTheBarChangesNothing() {
        if (compositorBar()) {
            QSKIP("the compositor's bar");
        }
        const QSize before = form->size();
        auto* bar = control(QStringLiteral("ownTitleBar"));
        QTest::mouseDClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 3, bar->height() / 2));
        QTest::qWait(300);
        QCOMPARE(form->windowHandle()->windowStates(), Qt::WindowNoState);
        QCOMPARE(form->size(), before);
        QVERIFY(form->isVisible());
    }

    void barButtonsMinimiseAndCloseTheWindow_data() {
        QTest::addColumn<QString>("button");
        QTest::newRow("最小化") << "ownMinimise";
        QTest::newRow("关闭") << "ownClose";
    }
    void barButtonsMinimiseAndCloseTheWindow() {
        QFETCH(QString, button);
        if (compositorBar()) {
            QSKIP("the compositor's bar");
        }
        auto* bar = control(QStringLiteral("ownTitleBar"));
        auto* pressed = bar->findChild<QToolButton*>(button);
        QVERIFY(pressed);
        QTest::mouseClick(pressed, Qt::LeftButton);
        if (button == QStringLiteral("ownMinimise")) {
            QTRY_VERIFY(form->windowHandle()->windowStates().testFlag(Qt::WindowMinimized));
            QVERIFY(form->isVisible()); // minimised, not closed
        } else {
            // It ends the program, as the desktop's close does: the event loop that main() runs
            // returns 0 once the window has closed. A bar that only hid the window would leave
            // the program running, with no window, until the bound below.
            QTimer stillRunning;
            stillRunning.setSingleShot(true);
            connect(&stillRunning, &QTimer::timeout, this, [] { QCoreApplication::exit(1); });
            stillRunning.start(5000);
            QCOMPARE(QCoreApplication::exec(), 0);
            QVERIFY(!form->isVisible());
        }
    }

    // A real press and drag (the compositor moves a window only for input it has seen itself):
    // on the bar it moves the window with the pointer; on the drawing it moves nothing.
    void dragOnTheBarMovesTheWindow_data() {
        QTest::addColumn<QString>("pressedOn");
        QTest::addColumn<bool>("moves");
        QTest::newRow("on the bar") << "ownTitleBar" << true;
        QTest::newRow("on the drawing") << "Picture1" << false;
    }
    void dragOnTheBarMovesTheWindow() {
        QFETCH(QString, pressedOn);
        QFETCH(bool, moves);
        if (compositorBar()) {
            QSKIP("the compositor's bar");
        }
        if (hostDisplay().isEmpty()) {
            QSKIP("no screen to take pictures of and no pointer to drive (only weston has one)");
        }
        const QRect drawing = control(QStringLiteral("Picture1"))->geometry();
        HostPointer pointer;
        // The pointer out of the pictures: in the screen's corner, away from the window.
        const QPoint away(0, 767);
        pointer.moveTo(away);
        // Found once weston has drawn it there, the pointer out of the way.
        std::optional<QPoint> before;
        QVERIFY2(QTest::qWaitFor(
                     [&] { return (before = windowOnScreen(*form, drawing)).has_value(); }, 5000),
                 "the window was not found on the screen");
        const QWidget* pressed = control(pressedOn);
        // Towards the screen's middle (weston places a window anywhere), so that the whole
        // drawing stays on the screen to be found again.
        const QPoint by(before->x() + form->width() / 2 > 512 ? -60 : 60,
                        before->y() + form->height() / 2 > 384 ? -45 : 45);
        pointer.moveTo(*before + pressed->mapTo(form.get(), QPoint(pressed->width() / 3,
                                                                   pressed->height() / 2)));
        pointer.button(QStringLiteral("mousedown"));
        pointer.moveTo(pointer.at + by);
        pointer.button(QStringLiteral("mouseup"));
        pointer.moveTo(away);
        // Found where it should be once drawn there (a slow build draws late); else as last seen.
        std::optional<QPoint> after;
        const bool there = QTest::qWaitFor(
            [&] {
                after = windowOnScreen(*form, drawing);
                return after && *after - *before == (moves ? by : QPoint());
            },
            3000);
        Q_UNUSED(there); // said by the comparisons below
        QVERIFY2(after, "the window was not found on the screen after the drag");
        QCOMPARE(*after - *before, moves ? by : QPoint());
        QCOMPARE(form->windowHandle()->windowStates(), Qt::WindowNoState);
    }

    void typingAndDisplayWorkAsElsewhere() {
        display(QStringLiteral("50"), [](QMessageBox&) { QFAIL("no message for 50"); });
        QCOMPARE(control<QLineEdit>(QStringLiteral("TJ"))->text(), QStringLiteral("14×9"));
        // Tab moves on from the diameter in the form's order, as under X11 (the window's own focus:
        // whether the compositor has given it the keyboard yet is the compositor's affair).
        control(QStringLiteral("TD"))->setFocus();
        QTest::keyClick(control(QStringLiteral("TD")), Qt::Key_Tab);
        QCOMPARE(form->focusWidget(), control(QStringLiteral("TJ")));
        // Enter on the focused 显示 presses it.
        control<QLineEdit>(QStringLiteral("TD"))->setText(QStringLiteral("100"));
        control(QStringLiteral("Command显示"))->setFocus();
        QTest::keyClick(control(QStringLiteral("Command显示")), Qt::Key_Return);
        QCOMPARE(control<QLineEdit>(QStringLiteral("TJ"))->text(), QStringLiteral("28×16"));
    }

    // Inside the window and over it, whatever the compositor would do with a window of its own:
    // centred, on a shade that blocks the window, with its own bar (title and close).
    void messageIsDrawnOverItsWindow() {
        bool checked = false;
        display(QStringLiteral("600"), [&](QMessageBox& box) {
            QVERIFY(!box.isWindow());
            QCOMPARE(box.window(), form.get());
            const auto* shade = form->findChild<QWidget*>(QStringLiteral("messageShade"));
            QVERIFY(shade && shade->isVisible());
            QCOMPARE(shade->geometry(), form->rect());
            const QPoint offCentre =
                box.mapTo(form.get(), box.rect().center()) - form->rect().center();
            QVERIFY2(
                offCentre.manhattanLength() <= 2,
                qPrintable(
                    QStringLiteral("%1, %2 off centre").arg(offCentre.x()).arg(offCentre.y())));
            QCOMPARE(box.text(), QStringLiteral("数值不在程序范围内。"));

            const auto* bar = box.findChild<QWidget*>(QStringLiteral("ownTitleBar"));
            QVERIFY(bar);
            verifyTitleInFull(*bar, QStringLiteral("Vantrel"));
            QCOMPARE(buttonNames(*bar), QStringList{"ownClose"});
            // One title font for every bar the program draws: the platform's, in bold.
            const auto* title = bar->findChild<QLabel*>(QStringLiteral("ownTitle"));
            QVERIFY(title);
            QCOMPARE(QFontInfo(title->font()).family(),
                     QFontInfo(QFontDatabase::systemFont(QFontDatabase::TitleFont)).family());
            QVERIFY(title->font().bold());
            if (const auto* formTitle = form->findChild<QLabel*>(QStringLiteral("ownTitle"))) {
                QCOMPARE(title->font(), formTitle->font());
            }
            const auto* ok = box.button(QMessageBox::Ok);
            QVERIFY(ok->mapTo(&box, QPoint(0, 0)).y() >= bar->height());
            QCOMPARE(ok->text(), QStringLiteral("确定"));

            // Modal: the keyboard is the message's, and nothing of the window takes a click.
            QTRY_COMPARE(form->focusWidget(), ok);
            QTest::keyClick(form->focusWidget(), Qt::Key_Tab);
            const QWidget* focused = form->focusWidget();
            QVERIFY2(box.isAncestorOf(focused),
                     focused ? qPrintable(
                                   QStringLiteral("the keyboard went to %1 %2")
                                       .arg(QString::fromLatin1(focused->metaObject()->className()),
                                            focused->objectName()))
                             : "the keyboard went nowhere");
            for (const QString& name : {QStringLiteral("Command退出"), QStringLiteral("TD"),
                                        QStringLiteral("Command显示")}) {
                QVERIFY2(!control(name)->isEnabled(), qPrintable(name));
            }
            QTest::mouseClick(control(QStringLiteral("Command退出")), Qt::LeftButton);
            QVERIFY(form->isVisible());
            QVERIFY(box.isVisible());
            checked = true;
        });
        QVERIFY(checked);
    }

    void messageIsDismissedAndTheRunGoesOn_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("确定") << "ok";
        QTest::newRow("Enter") << "enter";
        QTest::newRow("Esc") << "escape";
        QTest::newRow("关闭 on its bar") << "close";
    }
    void messageIsDismissedAndTheRunGoesOn() {
        QFETCH(QString, how);
        display(QStringLiteral("50"), [](QMessageBox&) { QFAIL("no message for 50"); });
        bool dismissed = false;
        display(QStringLiteral("0"), [&](QMessageBox& box) {
            QTRY_VERIFY(box.isAncestorOf(form->focusWidget()));
            if (how == QStringLiteral("ok")) {
                QTest::mouseClick(box.button(QMessageBox::Ok), Qt::LeftButton);
            } else if (how == QStringLiteral("enter")) {
                QTest::keyClick(form->focusWidget(), Qt::Key_Return);
            } else if (how == QStringLiteral("escape")) {
                QTest::keyClick(form->focusWidget(), Qt::Key_Escape);
            } else {
                auto* bar = box.findChild<QWidget*>(QStringLiteral("ownTitleBar"));
                QVERIFY(bar);
                QTest::mouseDClick(bar, Qt::LeftButton, {}, QPoint(10, bar->height() / 2));
                QVERIFY(box.isVisible()); // a double-click neither closes nor grows it
                QTest::mouseClick(bar->findChild<QToolButton*>(QStringLiteral("ownClose")),
                                  Qt::LeftButton);
            }
            QTRY_VERIFY(!box.isVisible());
            dismissed = true;
        });
        QVERIFY(dismissed);
        // The run ended after the message, the earlier result on view; the shade is gone and the
        // window takes input again.
        QCOMPARE(control<QLineEdit>(QStringLiteral("TJ"))->text(), QStringLiteral("14×9"));
        QTRY_COMPARE(form->findChild<QWidget*>(QStringLiteral("messageShade")), nullptr);
        QVERIFY(control(QStringLiteral("Command退出"))->isEnabled());
        display(QStringLiteral("8"), [](QMessageBox&) { QFAIL("no message for 8"); });
        QCOMPARE(control<QLineEdit>(QStringLiteral("TJ"))->text(), QStringLiteral("2×2"));
    }
};

QTEST_MAIN(WaylandTitleBarTest)
#include "tst_wayland_title_bar.moc"
