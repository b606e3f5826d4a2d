/*
 * Reads the header fields at their fixed little-endian offsets, accepts just two pixel layouts,
 * and wraps the stored rows in a borrowed image that is converted once. Each check precedes the
 * reads that depend on it, and whatever fails one yields a null image.
 */
#include "uncompressed_bitmap.h"

#include <QtEndian>

#include <cstdlib>

QImage fromUncompressedBitmap(QByteArrayView bytes) {
    constexpr qsizetype fileHeader = 14, infoHeader = 40, bitfieldsHeader = 108;
    // These 54 bytes cover every fixed field read below, the last of which ends at byte 34.
    if (bytes.size() < fileHeader + infoHeader) {
        return {};
    }
    const auto* file = reinterpret_cast<const uchar*>(bytes.data());
    const auto u16 = [file](qsizetype at) { return qFromLittleEndian<quint16>(file + at); };
    const auto u32 = [file](qsizetype at) { return qFromLittleEndian<quint32>(file + at); };
    const quint32 headerSize = u32(14);
    const qint32 width = qint32(u32(18));
    const qint32 signedHeight = qint32(u32(22)); // negative: the top row first
    const quint16 bitsPerPixel = u16(28);
    const quint32 compression = u32(30);
    const quint32 pixelOffset = u32(10);
    if (file[0] != 'B' || file[1] != 'M' || u16(26) != 1 || width <= 0 || signedHeight == 0 ||
        qsizetype(headerSize) > bytes.size() - fileHeader) {
        return {};
    }
    const qint32 height = std::abs(signedHeight);

    constexpr quint32 rgb = 0, bitfields = 3;
    bool alpha = false;
    // Short-circuiting matters here: the masks, up to byte 70, are read only after a header of at
    // least 108 bytes has been shown to fit.
    if (bitsPerPixel == 24 && compression == rgb && headerSize >= infoHeader) {
        alpha = false;
    } else if (bitsPerPixel == 32 && compression == bitfields && headerSize >= bitfieldsHeader &&
               u32(54) == 0x00ff0000 && u32(58) == 0x0000ff00 && u32(62) == 0x000000ff &&
               u32(66) == 0xff000000 && Q_BYTE_ORDER == Q_LITTLE_ENDIAN) {
        // Blue, green, red, alpha bytes: ARGB32 as a little-endian machine holds it.
        alpha = true;
    } else {
        return {};
    }
    // Rows are padded to four bytes: 5 pixels of 24 bits take 15, stored as 16.
    const qsizetype rowBytes = (qsizetype(width) * (bitsPerPixel / 8) + 3) / 4 * 4;
    if (qsizetype(pixelOffset) + rowBytes * height > bytes.size()) {
        return {};
    }
    // Borrows the caller's bytes; conversion to a different format gives the result its own
    // pixels.
    const QImage inPlace(file + pixelOffset, width, height, rowBytes,
                         alpha ? QImage::Format_ARGB32 : QImage::Format_BGR888);
    // The conversion is the one copy; the rows are then put in order where they lie.
    QImage image =
        inPlace.convertToFormat(alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    if (signedHeight > 0) {
        image.mirror(false, true);
    }
    return image;
}
