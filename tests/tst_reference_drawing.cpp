// The embedded reference drawing: its file format, line work where the drawing needs it, and
// the pixmap the window shows at each device pixel ratio.
#include "image_difference.h"
#include "reference_drawing.h"

#include <QFile>
#include <QImage>
#include <QtEndian>
#include <QtTest>

#include <cmath>

namespace {

const QString drawingPath = QStringLiteral(":/reference_drawing.bmp");

// The box that holds everything drawn; outside it the bitmap is white margin.
const QRect contentBox(QPoint(5, 7), QPoint(210, 420));

bool isDark(const QImage& image, QPoint at) {
    return qGray(image.pixel(at)) < 128;
}

// Dark within `slack` pixels of a point, for lines whose exact pixel a renderer may shift.
bool darkNear(const QImage& image, QPoint at, int slack) {
    for (int dy = -slack; dy <= slack; ++dy) {
        for (int dx = -slack; dx <= slack; ++dx) {
            if (isDark(image, at + QPoint(dx, dy))) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

class ReferenceDrawingTest : public QObject {
    Q_OBJECT

private:
    QByteArray bytes;
    QImage image;

private slots:
    void initTestCase();
    void header_data();
    void header();
    void rowsHoldOnlyPixels();
    void whiteOutsideTheContent();
    void lineWork_data();
    void lineWork();
    void shaftCircle_data();
    void shaftCircle();
    void pixmapForTheScreen_data();
    void pixmapForTheScreen();
};

void ReferenceDrawingTest::initTestCase() {
    Q_INIT_RESOURCE(vantrel);
    QFile file(drawingPath);
    QVERIFY(file.open(QIODevice::ReadOnly));
    bytes = file.readAll();
    QVERIFY(image.load(drawingPath));
}

void ReferenceDrawingTest::header_data() {
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("size");
    QTest::addColumn<quint32>("expected");

    QTest::newRow("signature") << 0 << 2 << quint32('B' | 'M' << 8);
    QTest::newRow("file size") << 2 << 4 << quint32(276102);
    QTest::newRow("pixel data offset") << 10 << 4 << quint32(54);
    QTest::newRow("info header size") << 14 << 4 << quint32(40);
    QTest::newRow("width") << 18 << 4 << quint32(216);
    QTest::newRow("height, bottom-up") << 22 << 4 << quint32(426);
    QTest::newRow("planes") << 26 << 2 << quint32(1);
    QTest::newRow("bits per pixel") << 28 << 2 << quint32(24);
    QTest::newRow("no compression") << 30 << 4 << quint32(0);
    QTest::newRow("horizontal resolution") << 38 << 4 << quint32(0);
    QTest::newRow("vertical resolution") << 42 << 4 << quint32(0);
    QTest::newRow("no palette") << 46 << 4 << quint32(0);
    QTest::newRow("important colours") << 50 << 4 << quint32(0);
}

void ReferenceDrawingTest::header() {
    QFETCH(int, offset);
    QFETCH(int, size);
    QFETCH(quint32, expected);

    QCOMPARE(bytes.size(), 276102);
    const auto* at = reinterpret_cast<const uchar*>(bytes.constData()) + offset;
    const quint32 value =
        size == 2 ? qFromLittleEndian<quint16>(at) : qFromLittleEndian<quint32>(at);
    QCOMPARE(value, expected);
}

void ReferenceDrawingTest::rowsHoldOnlyPixels() {
    // 216 pixels of 3 bytes fill a row to a multiple of four: no padding, and nothing after it.
    QCOMPARE(qsizetype(54 + 216 * 3 * 426), bytes.size());
    QCOMPARE(image.size(), QSize(216, 426));
}

void ReferenceDrawingTest::whiteOutsideTheContent() {
    int drawnInside = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const bool white = image.pixel(x, y) == qRgb(255, 255, 255);
            if (!contentBox.contains(x, y)) {
                QVERIFY2(white, qPrintable(QString("pixel %1,%2 is not white").arg(x).arg(y)));
            } else if (!white) {
                ++drawnInside;
            }
        }
    }
    QVERIFY(drawnInside > 5000);
}

void ReferenceDrawingTest::lineWork_data() {
    QTest::addColumn<QList<QPoint>>("dark");

    auto column = [](int x, int top, int bottom) {
        QList<QPoint> points;
        for (int y = top; y <= bottom; y += 3) {
            points << QPoint(x, y);
        }
        return points;
    };
    auto row = [](int y, int left, int right) {
        QList<QPoint> points;
        for (int x = left; x <= right; x += 3) {
            points << QPoint(x, y);
        }
        return points;
    };
    QTest::newRow("slot left side") << column(59, 36, 79);
    QTest::newRow("slot right side") << column(124, 36, 79);
    QTest::newRow("slot top edge, heavy") << row(36, 59, 124) + row(37, 60, 123);
    QTest::newRow("slot top edge carried on thin") << row(36, 124, 176);
    QTest::newRow("line at row 79") << row(79, 59, 176);
    QTest::newRow("b extension lines") << column(59, 80, 122) + column(124, 80, 122);
    QTest::newRow("b dimension line") << row(117, 59, 124);
    QTest::newRow("key outline") << row(166, 72, 111) + row(192, 72, 111) + column(72, 166, 192) +
                                        column(111, 166, 192);
    QTest::newRow("reference line at row 166") << row(166, 111, 197);
    QTest::newRow("reference line at row 316") << row(316, 91, 197);
    QTest::newRow("d-t dimension line") << column(177, 192, 316);
    QTest::newRow("d+t1 dimension line") << column(192, 166, 316);
    QTest::newRow("h dimension line") << column(45, 167, 192);
    QTest::newRow("b dimension above the key") << row(145, 72, 111);
}

void ReferenceDrawingTest::lineWork() {
    QFETCH(QList<QPoint>, dark);
    for (const QPoint& at : dark) {
        QVERIFY2(isDark(image, at),
                 qPrintable(QString("%1,%2 is not dark").arg(at.x()).arg(at.y())));
    }
    // The slot is empty inside, so its sides are lines, not a filled block.
    QVERIFY(!isDark(image, QPoint(91, 60)) || !isDark(image, QPoint(100, 70)));
}

void ReferenceDrawingTest::shaftCircle_data() {
    QTest::addColumn<int>("degrees"); // counterclockwise from the right
    for (int degrees : {0, 30, 150, 180, 200, 240, 270, 300, 330}) {
        QTest::newRow(qPrintable(QString("%1°").arg(degrees))) << degrees;
    }
}

void ReferenceDrawingTest::shaftCircle() {
    QFETCH(int, degrees);
    const double angle = degrees * M_PI / 180;
    const QPoint onRim(int(std::lround(91 + 70 * std::cos(angle))),
                       int(std::lround(246 - 70 * std::sin(angle))));
    QVERIFY2(darkNear(image, onRim, 1), qPrintable(QString("%1,%2").arg(onRim.x()).arg(onRim.y())));
    // Just outside the rim, away from hub, dimensions and centre lines, the paper is white.
    if (degrees > 180 && degrees % 90 != 0) {
        const QPoint outside(int(std::lround(91 + 75 * std::cos(angle))),
                             int(std::lround(246 - 75 * std::sin(angle))));
        QVERIFY2(!isDark(image, outside),
                 qPrintable(QString("%1,%2").arg(outside.x()).arg(outside.y())));
    }
}

void ReferenceDrawingTest::pixmapForTheScreen_data() {
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QSize>("devicePixels");

    QTest::newRow("ratio 1: the bitmap itself") << 1.0 << QSize(216, 426);
    QTest::newRow("ratio 1.25") << 1.25 << QSize(270, 533);
    QTest::newRow("ratio 1.5") << 1.5 << QSize(324, 639);
    QTest::newRow("ratio 2: the second rendition") << 2.0 << QSize(432, 852);
    QTest::newRow("ratio 3") << 3.0 << QSize(648, 1278);
}

void ReferenceDrawingTest::pixmapForTheScreen() {
    QFETCH(qreal, ratio);
    QFETCH(QSize, devicePixels);

    const QPixmap pixmap = referenceDrawing(ratio);
    QCOMPARE(pixmap.size(), devicePixels);
    QCOMPARE(pixmap.devicePixelRatio(), ratio);
    const QImage shown = pixmap.toImage().convertToFormat(QImage::Format_RGB32);
    if (ratio == 1.0) {
        // Read the quick way, it is exactly what the general image reader makes of the file.
        QVERIFY(shown == image.convertToFormat(QImage::Format_RGB32));
        // The bitmap's pages are let go once read; read again (a window moved back from a
        // high-DPI screen), they give the same drawing.
        const QImage again =
            referenceDrawing(ratio).toImage().convertToFormat(QImage::Format_RGB32);
        QVERIFY(again == shown);
        return;
    }
    // Brought down to ratio 1, it is the same drawing: nearly the same grey everywhere (line
    // work lands a fraction of a pixel apart).
    const QImage down = shown.scaled(image.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const double difference = meanGreyDifference(down, image);
    QVERIFY2(difference < 0.06, qPrintable(QString::number(difference)));
}

QTEST_MAIN(ReferenceDrawingTest)
#include "tst_reference_drawing.moc"
