#include "reference_drawing.h"

#include "uncompressed_bitmap.h"

#include <QImageReader>
#include <QResource>

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace {

const QString drawingPath = QStringLiteral(":/reference_drawing.bmp");
const QString highResolutionPath = QStringLiteral(":/reference_drawing_2x.png");
constexpr qreal highResolutionRatio = 2.0;

// Once the image is made, the bitmap's bytes are not read again: let the pages that hold them
// go from the program's resident memory rather than keep them beside the converted copy.
// They stay in the file the program was loaded from, should anything read them again.
void releaseResidentPages([[maybe_unused]] const uchar* data, [[maybe_unused]] qsizetype size) {
#ifdef Q_OS_LINUX
    const auto page = static_cast<quintptr>(sysconf(_SC_PAGESIZE));
    const quintptr begin = (reinterpret_cast<quintptr>(data) + page - 1) & ~(page - 1);
    const quintptr end = (reinterpret_cast<quintptr>(data) + quintptr(size)) & ~(page - 1);
    if (end > begin) {
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_DONTNEED);
    }
#endif
}

// Drawn by the same generator at twice the size; read only where a screen needs it.
QImage highResolutionImage(qreal devicePixelRatio) {
    QImageReader reader(highResolutionPath, "png");
    reader.setAutoDetectImageFormat(false);
    QImage image = reader.read();
    if (image.isNull()) {
        return image;
    }
    const QSize logical = image.size() / highResolutionRatio;
    if (!qFuzzyCompare(devicePixelRatio, highResolutionRatio)) {
        image = image.scaled((QSizeF(logical) * devicePixelRatio).toSize(), Qt::IgnoreAspectRatio,
                             Qt::SmoothTransformation);
    }
    image.setDevicePixelRatio(devicePixelRatio);
    return image;
}

// The pixmap the window paints. Qt for WebAssembly paints its windows in RGBA8888 (red, green,
// blue, alpha bytes): an opaque drawing kept in that byte order (RGBX8888) is copied into the
// window as it is, where one in the usual RGB32 is converted pixel by pixel at every paint.
QPixmap pixmapForWindow(QImage image) {
#ifdef Q_OS_WASM
    if (!image.hasAlphaChannel()) {
        return QPixmap::fromImage(image.convertToFormat(QImage::Format_RGBX8888),
                                  Qt::NoFormatConversion);
    }
#endif
    return QPixmap::fromImage(std::move(image));
}

} // namespace

QPixmap referenceDrawing(qreal devicePixelRatio) {
    if (devicePixelRatio > 1.0) {
        if (QImage image = highResolutionImage(devicePixelRatio); !image.isNull()) {
            return pixmapForWindow(std::move(image));
        }
    }
    const QResource resource(drawingPath);
    QImage image;
    if (resource.compressionAlgorithm() == QResource::NoCompression) {
        image = fromUncompressedBitmap(
            QByteArrayView(reinterpret_cast<const char*>(resource.data()), resource.size()));
        if (!image.isNull()) {
            releaseResidentPages(resource.data(), resource.size());
        }
    }
    if (image.isNull()) {
        // Any other bitmap: read as a bitmap, without asking every image plugin about it.
        QImageReader reader(drawingPath, "bmp");
        reader.setAutoDetectImageFormat(false);
        image = reader.read();
    }
    return pixmapForWindow(std::move(image));
}
