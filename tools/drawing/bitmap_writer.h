// Writes an image as an uncompressed 24-bit device-independent bitmap: 54-byte header, no
// palette, resolution fields 0, rows bottom-up and padded to four bytes.
#pragma once

class QImage;
class QString;

bool writeBitmap24(const QImage& image, const QString& path);
