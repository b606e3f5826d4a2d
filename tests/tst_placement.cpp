// Where the window opens: centred, title bar and frame included, on the screen under the
// pointer. Run on two virtual screens side by side (two-screens.json), the toolkit's virtual
// platform giving every window a frame.
#include "form_vantrel.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QtTest>

class PlacementTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QCOMPARE(QGuiApplication::screens().size(), 2); }

    void opensCentredOnTheScreenUnderThePointer_data() {
        QTest::addColumn<QString>("screen");
        QTest::newRow("pointer on the first screen") << "left";
        QTest::newRow("pointer on the second screen") << "right";
    }

    void opensCentredOnTheScreenUnderThePointer() {
        QFETCH(QString, screen);
        QScreen* pointed = nullptr;
        for (QScreen* s : QGuiApplication::screens()) {
            if (s->name() == screen) {
                pointed = s;
            }
        }
        QVERIFY(pointed);
        QCursor::setPos(pointed->geometry().topLeft() + QPoint(40, 30));

        FormVantrel form;
        form.showCentred();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // The frame, not only the client area, is what the user sees centred.
        QVERIFY(form.frameGeometry() != form.geometry());
        QCOMPARE(form.screen(), pointed);
        const QPoint offset = form.frameGeometry().center() - pointed->availableGeometry().center();
        QVERIFY2(offset.manhattanLength() <= 1,
                 qPrintable(QStringLiteral("frame centre %1 px off the screen's centre")
                                .arg(offset.manhattanLength())));
    }
};

QTEST_MAIN(PlacementTest)
#include "tst_placement.moc"
