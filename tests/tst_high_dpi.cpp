// The window on a screen of more than one device pixel per logical pixel. CTest runs this test
// at the ratios of common laptop and 4K screens (QT_SCALE_FACTOR 1.25, 1.5 and 2).
#include "form_vantrel.h"
#include "image_difference.h"

#include <QLabel>
#include <QtTest>

namespace {

// Each 2 × 2 block of `image` averaged into one pixel.
QImage halved(const QImage& image) {
    QImage half(image.width() / 2, image.height() / 2, QImage::Format_RGB32);
    for (int y = 0; y < half.height(); ++y) {
        for (int x = 0; x < half.width(); ++x) {
            int grey = 0;
            for (int dy = 0; dy < 2; ++dy) {
                for (int dx = 0; dx < 2; ++dx) {
                    grey += qGray(image.pixel(2 * x + dx, 2 * y + dy));
                }
            }
            half.setPixel(x, y, qRgb(grey / 4, grey / 4, grey / 4));
        }
    }
    return half;
}

} // namespace

class HighDpiTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void drawingKeepsItsPlaceAndSize();
    void drawingIsRenderedForTheScreen();

private:
    QImage shownDrawing() const;    // the picture box's inner area, in device pixels
    QImage drawingAtRatio1() const; // what ratio 1 shows in that area

    std::unique_ptr<FormVantrel> form;
};

void HighDpiTest::init() {
    form = std::make_unique<FormVantrel>();
    form->showCentred();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QVERIFY2(form->devicePixelRatioF() > 1.0, "run with QT_SCALE_FACTOR above 1");
}

void HighDpiTest::cleanup() {
    form.reset();
}

QImage HighDpiTest::shownDrawing() const {
    auto* picture = form->findChild<QLabel*>("Picture1");
    return picture->grab(picture->contentsRect()).toImage().convertToFormat(QImage::Format_RGB32);
}

QImage HighDpiTest::drawingAtRatio1() const {
    return QImage(":/reference_drawing.bmp")
        .copy(0, 0, 213, 421)
        .convertToFormat(QImage::Format_RGB32);
}

void HighDpiTest::drawingKeepsItsPlaceAndSize() {
    auto* picture = form->findChild<QLabel*>("Picture1");
    const QPixmap drawing = picture->pixmap();
    const qreal ratio = form->devicePixelRatioF();
    // The 216 × 426 drawing in device pixels, to the nearest pixel.
    QCOMPARE(drawing.devicePixelRatio(), ratio);
    QCOMPARE(drawing.size(), (QSizeF(216, 426) * ratio).toSize());
    QCOMPARE(picture->contentsRect(), QRect(2, 2, 213, 421));
    QCOMPARE(shownDrawing().size(), (QSizeF(213, 421) * ratio).toSize());
}

void HighDpiTest::drawingIsRenderedForTheScreen() {
    if (!qFuzzyCompare(form->devicePixelRatioF(), 2.0)) {
        QSKIP("compared pixel for pixel at ratio 2 only");
    }
    const QImage shown = shownDrawing();
    QCOMPARE(shown.size(), QSize(426, 842));
    const QImage ratio1 = drawingAtRatio1();
    // Seen from arm's length it is the same drawing...
    const double fromRatio1 = meanGreyDifference(halved(shown), ratio1);
    // ...but not the ratio-1 bitmap blown up, either pixel for pixel or smoothly.
    const double fromBlocky = meanGreyDifference(
        shown, ratio1.scaled(426, 842, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    const double fromSmooth = meanGreyDifference(
        shown, ratio1.scaled(426, 842, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    qInfo("mean grey difference: halved from ratio 1 %.4f; from ratio 1 scaled up: %.4f pixel "
          "for pixel, %.4f smoothly",
          fromRatio1, fromBlocky, fromSmooth);
    QVERIFY(fromRatio1 < 0.06);
    // Measured: 0.036 and 0.057; the 1x bitmap shown at this ratio, which Qt scales smoothly,
    // gives 0.043 and 0.000.
    QVERIFY(fromBlocky > 0.015);
    QVERIFY(fromSmooth > 0.015);
}

QTEST_MAIN(HighDpiTest)
#include "tst_high_dpi.moc"
