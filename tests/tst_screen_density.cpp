// The window moved between screens of different pixel densities (two-densities.json: one at
// ratio 1, one at ratio 2, side by side): the drawing is rendered anew for the screen it is on,
// the high-resolution rendition on the dense one and the bitmap itself back on the other.
#include "form_vantrel.h"

#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QWindow>
#include <QtTest>

class ScreenDensityTest : public QObject {
    Q_OBJECT

private slots:
    void drawingFollowsTheScreen_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("ordinary to dense") << "ordinary"
                                           << "dense";
        QTest::newRow("dense to ordinary") << "dense"
                                           << "ordinary";
    }

    void drawingFollowsTheScreen() {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QCursor::setPos(screen(from)->geometry().center());
        FormVantrel form;
        form.showCentred();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.screen(), screen(from));
        if (!qFuzzyCompare(form.devicePixelRatioF(), screen(from)->devicePixelRatio())) {
            // Some versions of the offscreen platform give a window ratio 1 whatever its screen.
            QSKIP("this Qt's offscreen platform gives windows no ratio of their screen's");
        }
        verifyDrawingFor(form, screen(from)->devicePixelRatio());

        form.windowHandle()->setScreen(screen(to));
        QTRY_COMPARE(form.screen(), screen(to));
        if (!QTest::qWaitFor(
                [&] {
                    return qFuzzyCompare(form.devicePixelRatioF(), screen(to)->devicePixelRatio());
                },
                2000)) {
            QSKIP("this Qt's offscreen platform gives windows no ratio of their screen's");
        }
        verifyDrawingFor(form, screen(to)->devicePixelRatio());
    }

private:
    static QScreen* screen(const QString& name) {
        for (QScreen* s : QGuiApplication::screens()) {
            if (s->name() == name) {
                return s;
            }
        }
        return nullptr;
    }

    static void verifyDrawingFor(const FormVantrel& form, qreal ratio) {
        const auto* picture = form.findChild<QLabel*>(QStringLiteral("Picture1"));
        QVERIFY(picture);
        QTRY_COMPARE(picture->pixmap().devicePixelRatio(), ratio);
        QCOMPARE(picture->pixmap().size(), (QSizeF(216, 426) * ratio).toSize());
    }
};

QTEST_MAIN(ScreenDensityTest)
#include "tst_screen_density.moc"
