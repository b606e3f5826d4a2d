/*
 * Builds the whole file in memory, header fields first and pixel rows after, then writes it in one
 * call; the little-endian helpers fix the byte order whatever the host's.
 */
#include "bitmap_writer.h"

#include <QByteArray>
#include <QFile>
#include <QImage>

#include "little_endian.h"

bool writeBitmap24(const QImage& image, const QString& path) {
    // Rounds up to a multiple of four bytes: a width of 5 needs 15 bytes of colour, and (15 + 3) /
    // 4 * 4 gives 16.
    const int rowBytes = (image.width() * 3 + 3) / 4 * 4;
    const quint32 pixelBytes = quint32(rowBytes) * quint32(image.height());
    constexpr quint32 headerBytes = 14 + 40;

    QByteArray out;
    out.append("BM");
    put32(out, headerBytes + pixelBytes);
    put32(out, 0); // reserved
    put32(out, headerBytes);
    put32(out, 40); // BITMAPINFOHEADER
    put32(out, quint32(image.width()));
    put32(out, quint32(image.height())); // positive: rows stored bottom-up
    put16(out, 1);                       // planes
    put16(out, 24);                      // bits per pixel
    put32(out, 0);                       // no compression
    put32(out, pixelBytes);
    put32(out, 0); // horizontal resolution
    put32(out, 0); // vertical resolution
    put32(out, 0); // palette colours
    put32(out, 0); // important colours

    // The cast below needs 32-bit QRgb pixels, whatever format the caller's image has.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = rgb.height() - 1; y >= 0; --y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        // Starting from zeros leaves the padding after the last pixel zero.
        QByteArray row(rowBytes, '\0');
        for (int x = 0; x < rgb.width(); ++x) {
            row[3 * x] = char(qBlue(line[x]));
            row[3 * x + 1] = char(qGreen(line[x]));
            row[3 * x + 2] = char(qRed(line[x]));
        }
        out.append(row);
    }

    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(out) == out.size();
}
