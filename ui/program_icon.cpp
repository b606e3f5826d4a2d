#include "program_icon.h"

#include "uncompressed_bitmap.h"

#include <QResource>

QIcon programIcon() {
    Q_INIT_RESOURCE(vantrel);
    // The sizes title bars, taskbars and window switchers ask a window for; the larger ones are
    // installed with the desktop entry, where launchers look for them. Each is the hicolor PNG
    // of its size as an uncompressed bitmap (tools/render-icon.sh), read where it lies: no image
    // plugin is looked for at start.
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64}) {
        // Stored as it is, the resource is read in place (no copy).
        const QImage image = fromUncompressedBitmap(
            QResource(QStringLiteral(":/icons/vantrel-%1.bmp").arg(size)).uncompressedData());
        if (!image.isNull()) {
            icon.addPixmap(QPixmap::fromImage(image));
        }
    }
    return icon;
}
