// Uncompressed Windows bitmaps, taken as they stand from the program's memory: the reference
// drawing (24 bits, no alpha) and the icon's renditions (32 bits with alpha). The general image
// reader first asks every image plugin on the system about a file; at start that costs more
// than the whole decode does here.
#pragma once

#include <QByteArrayView>
#include <QImage>

// The image of a 24-bit BI_RGB bitmap, or of a 32-bit one with alpha (a BITMAPV4 or V5 header,
// BI_BITFIELDS, the masks of ARGB), bottom-up or top-down; a null image for any other file.
// Opaque images come as RGB32, the others premultiplied: the formats a pixmap keeps on every
// desktop platform, so it takes the image as it is.
QImage fromUncompressedBitmap(QByteArrayView bytes);
