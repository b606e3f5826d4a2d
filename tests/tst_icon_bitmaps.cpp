// The icon the program's windows carry, read at start from uncompressed bitmaps: each size the
// very image of the hicolor PNG it was made from, and the bitmap reader right in row order,
// channel order and alpha.
#include "program_icon.h"
#include "uncompressed_bitmap.h"

#include <QIcon>
#include <QImage>
#include <QtEndian>
#include <QtTest>

namespace {

// Both sides of a comparison pass through here, because QImage equality also requires equal
// formats. Premultiplying turns every fully transparent pixel into 0, so 0x00ffffff and 0x00000000
// count as the same image.
QImage premultiplied(const QImage& image) {
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// A 2×2 bitmap, its pixels given top row first as 0xAARRGGBB; 32 bits with a BITMAPV5 header
// or 24 bits with the plain one, stored bottom-up or top-down.
QByteArray bitmapFile(const QList<quint32>& pixels, int bits, bool topDown, quint32 alphaMask) {
    const int width = 2, height = 2, headerSize = bits == 32 ? 124 : 40;
    // Rows are padded to whole four-byte units: two 24-bit pixels take 6 bytes and are stored in
    // 8, two 32-bit pixels fill 8 exactly.
    const int rowBytes = (width * bits / 8 + 3) / 4 * 4;
    // The zero fill covers the row padding and the header fields not set below; in the 24-bit file
    // the compression field at 30 stays 0, meaning plain uncompressed pixels.
    QByteArray file(14 + headerSize + rowBytes * height, '\0');
    auto* at = reinterpret_cast<uchar*>(file.data());
    const auto put16 = [at](int offset, quint16 v) { qToLittleEndian(v, at + offset); };
    const auto put32 = [at](int offset, quint32 v) { qToLittleEndian(v, at + offset); };
    at[0] = 'B';
    at[1] = 'M';
    put32(2, quint32(file.size()));
    put32(10, quint32(14 + headerSize));
    put32(14, quint32(headerSize));
    put32(18, width);
    // A negative height marks the rows as stored top-down; -2 is written as its two's complement,
    // 0xfffffffe.
    put32(22, quint32(topDown ? -height : height));
    put16(26, 1);
    put16(28, quint16(bits));
    if (bits == 32) {
        put32(30, 3); // BI_BITFIELDS
        // The masks lie inside the 124-byte header. In the 24-bit file the pixels already begin at
        // byte 54, so writing masks there would overwrite them.
        put32(54, 0x00ff0000);
        put32(58, 0x0000ff00);
        put32(62, 0x000000ff);
        put32(66, alphaMask);
    }
    for (int row = 0; row < height; ++row) {
        const int stored = topDown ? row : height - 1 - row;
        uchar* line = at + 14 + headerSize + stored * rowBytes;
        for (int x = 0; x < width; ++x) {
            const quint32 argb = pixels[row * width + x];
            uchar* pixel = line + x * bits / 8;
            pixel[0] = uchar(argb);       // blue
            pixel[1] = uchar(argb >> 8);  // green
            pixel[2] = uchar(argb >> 16); // red
            if (bits == 32) {
                pixel[3] = uchar(argb >> 24);
            }
        }
    }
    return file;
}

} // namespace

// The PNG test checks the finished icon; the reader test feeds files built in memory, so row
// order, channels and alpha are checked without the icon's own bitmaps.
class IconBitmapsTest : public QObject {
    Q_OBJECT

private slots:
    void everySizeIsItsPng_data() {
        QTest::addColumn<int>("size");
        for (int size : {16, 24, 32, 48, 64}) {
            QTest::addRow("%d px", size) << size;
        }
    }
    void everySizeIsItsPng() {
        QFETCH(int, size);
        const QIcon icon = programIcon();
        // Checked first because QIcon may scale a larger image down when the exact size is absent.
        QVERIFY(icon.availableSizes().contains(QSize(size, size)));
        const QImage shown = premultiplied(icon.pixmap(QSize(size, size), 1.0).toImage());
        const QImage png =
            premultiplied(QImage(QStringLiteral(":/hicolor/vantrel-%1.png").arg(size)));
        QVERIFY(!png.isNull());
        QCOMPARE(shown.size(), png.size());
        QCOMPARE(shown, png);
    }

    void bitmapReader_data() {
        QTest::addColumn<int>("bits");
        QTest::addColumn<bool>("topDown");
        QTest::addColumn<quint32>("alphaMask");
        QTest::addColumn<bool>("read");
        QTest::newRow("32 bits with alpha, bottom-up") << 32 << false << 0xff000000u << true;
        QTest::newRow("32 bits with alpha, top-down") << 32 << true << 0xff000000u << true;
        QTest::newRow("24 bits, bottom-up") << 24 << false << 0u << true;
        QTest::newRow("24 bits, top-down") << 24 << true << 0u << true;
        QTest::newRow("32 bits, no alpha mask: not read") << 32 << false << 0u << false;
    }
    void bitmapReader() {
        QFETCH(int, bits);
        QFETCH(bool, topDown);
        QFETCH(quint32, alphaMask);
        QFETCH(bool, read);
        // Top row: opaque red, half-transparent green; bottom row: blue, transparent white.
        QList<quint32> pixels = {0xffff0000, 0x8000ff00, 0xff0000ff, 0x00ffffff};
        // A 24-bit file cannot hold alpha, so the pixels are made opaque before both the file and
        // the expected image are built from them: 0x8000ff00 becomes 0xff00ff00.
        if (bits == 24) {
            for (quint32& pixel : pixels) {
                pixel |= 0xff000000;
            }
        }
        const QImage image = fromUncompressedBitmap(bitmapFile(pixels, bits, topDown, alphaMask));
        QCOMPARE(!image.isNull(), read);
        if (!read) {
            return;
        }
        QCOMPARE(image.size(), QSize(2, 2));
        QImage expected(2, 2, QImage::Format_ARGB32);
        for (int i = 0; i < 4; ++i) {
            // Index 2 goes to column 0 of row 1, the lower left, so blue there proves the row
            // order.
            expected.setPixel(i % 2, i / 2, pixels[i]);
        }
        QCOMPARE(premultiplied(image), premultiplied(expected));
    }
};

// Pixmaps need a GUI application object, which this main creates.
QTEST_MAIN(IconBitmapsTest)
#include "tst_icon_bitmaps.moc"
