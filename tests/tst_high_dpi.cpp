// The window on a screen of more than one device pixel per logical pixel. CTest runs this test
// at the ratios of common laptop and 4K screens (QT_SCALE_FACTOR 1.25, 1.5 and 2).
#include "form_vantrel.h"
#include "image_difference.h"

#include <QLabel>
#include <QtTest>

#include <algorithm>
#include <cmath>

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

// `image` brought to `size` by averaging the grey of every source pixel under each target pixel,
// weighted by how much of it lies there: the smooth resampling a drawing should get.
QImage areaAveraged(const QImage& image, QSize size) {
    const double sx = double(image.width()) / size.width();
    const double sy = double(image.height()) / size.height();
    // How much of source cell [i, i + 1) lies in [from, to).
    const auto overlap = [](int i, double from, double to) {
        return std::max(0.0, std::min<double>(i + 1, to) - std::max<double>(i, from));
    };
    QImage result(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        const double top = y * sy, bottom = (y + 1) * sy;
        for (int x = 0; x < size.width(); ++x) {
            const double left = x * sx, right = (x + 1) * sx;
            double grey = 0, weight = 0;
            for (int j = int(top); j < std::min(image.height(), int(std::ceil(bottom))); ++j) {
                for (int i = int(left); i < std::min(image.width(), int(std::ceil(right))); ++i) {
                    const double w = overlap(i, left, right) * overlap(j, top, bottom);
                    grey += w * qGray(image.pixel(i, j));
                    weight += w;
                }
            }
            const int g = int(std::lround(grey / weight));
            result.setPixel(x, y, qRgb(g, g, g));
        }
    }
    return result;
}

} // namespace

class HighDpiTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void drawingKeepsItsPlaceAndSize();
    void drawingIsRenderedForTheScreen();
    void drawingIsResampledSmoothlyBetweenRatios();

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

void HighDpiTest::drawingIsResampledSmoothlyBetweenRatios() {
    const qreal ratio = form->devicePixelRatioF();
    if (qFuzzyCompare(ratio, 2.0)) {
        QSKIP("at ratio 2 the high-resolution rendition is shown as it is");
    }
    const QImage shown = shownDrawing();
    const QImage highResolution = QImage(":/reference_drawing_2x.png")
                                      .copy(0, 0, 426, 842)
                                      .convertToFormat(QImage::Format_RGB32);
    // The high-resolution rendition, averaged down to this ratio...
    const double fromSmooth = meanGreyDifference(shown, areaAveraged(highResolution, shown.size()));
    // ...not picked pixel by pixel (lines broken into steps), and not the ratio-1 bitmap blown
    // up (soft line work and lettering).
    const double fromPicked = meanGreyDifference(
        shown, highResolution.scaled(shown.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation));
    const double fromRatio1 =
        meanGreyDifference(shown, drawingAtRatio1().scaled(shown.size(), Qt::IgnoreAspectRatio,
                                                           Qt::SmoothTransformation));
    qInfo("ratio %.2f, mean grey difference from the rendition averaged down %.4f, picked "
          "pixel by pixel %.4f, from the ratio-1 bitmap scaled up %.4f",
          ratio, fromSmooth, fromPicked, fromRatio1);
    QVERIFY(fromSmooth < fromPicked);
    QVERIFY(fromSmooth < fromRatio1);
}

QTEST_MAIN(HighDpiTest)
#include "tst_high_dpi.moc"
