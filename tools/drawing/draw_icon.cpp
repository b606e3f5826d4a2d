// Draws the program's icon: the shaft's cross-section with its key, as in the reference drawing,
// a steel-blue disc with the key standing in its keyway. Every size is drawn on its own pixel
// grid (outlines on whole pixels, the key's width of the size's parity, so that it sits in the
// middle), which keeps the small sizes crisp rather than scaled down.
//
// Usage: draw_icon OUTPUT_DIR
// writes OUTPUT_DIR/vantrel-N.png for each size N, and OUTPUT_DIR/vantrel.ico holding them all.
#include "icon_writer.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

const std::vector<int> iconSizes = {16, 24, 32, 48, 64, 128, 256};

// Steel for the shaft, brass for the key; the outlines are dark enough to hold the shapes apart
// on a light panel, and the fills light enough to stand out on a dark one.
const QColor shaftLight(0x8f, 0xb4, 0xd6);
const QColor shaftDark(0x3b, 0x63, 0x8a);
const QColor shaftOutline(0x17, 0x2c, 0x42);
const QColor keyLight(0xff, 0xd0, 0x6a);
const QColor keyDark(0xe0, 0x8c, 0x1a);
const QColor keyOutline(0x5c, 0x33, 0x00);
const QColor centreLineColour(0x17, 0x2c, 0x42, 0xa0);

// A whole number of pixels, at least `least`.
int pixels(double value, int least = 1) {
    return std::max(least, int(std::lround(value)));
}

QImage drawIcon(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);

    const int outline = pixels(size / 24.0);
    // The disc fills the square but for half an outline, so its stroke stays inside.
    const double inset = outline / 2.0;
    const QRectF disc(inset, inset, size - 2 * inset, size - 2 * inset);

    // The key: two fifths of the shaft wide and a little less high, as a key section is, of the
    // size's parity so that it is centred on whole pixels; its top stands a little above the disc,
    // its foot deep in the keyway.
    int keyWidth = pixels(size * 0.40, 4);
    if ((keyWidth - size) % 2 != 0) {
        ++keyWidth;
    }
    const int keyLeft = (size - keyWidth) / 2;
    const int keyTop = 0;
    const int keyHeight = pixels(size * 0.31, 4);
    const QRectF key(keyLeft + inset, keyTop + inset, keyWidth - 2 * inset, keyHeight - 2 * inset);

    // Shaft: a disc, shaded from the upper left, with the keyway cut out of it where the key is.
    QPainterPath shaft;
    shaft.addEllipse(disc);
    QPainterPath keyway;
    keyway.addRect(QRectF(key).adjusted(-inset, -size, inset, inset));
    QLinearGradient steel(0, 0, size, size);
    steel.setColorAt(0, shaftLight);
    steel.setColorAt(1, shaftDark);
    p.setPen(QPen(shaftOutline, outline));
    p.setBrush(steel);
    p.drawPath(shaft.subtracted(keyway));

    // Centre lines, where the icon is large enough to show them as the drawing does.
    if (size >= 48) {
        p.save();
        p.setClipPath(shaft.subtracted(keyway));
        QPen centre(centreLineColour, std::max(1.0, size / 96.0), Qt::DashDotLine);
        p.setPen(centre);
        const double middle = size / 2.0;
        p.drawLine(QPointF(outline * 2, middle), QPointF(size - outline * 2, middle));
        p.drawLine(QPointF(middle, key.bottom() + outline * 2),
                   QPointF(middle, size - outline * 2));
        p.restore();
    }

    // The key, shaded from its top, outlined as its own part.
    QLinearGradient brass(0, key.top(), 0, key.bottom());
    brass.setColorAt(0, keyLight);
    brass.setColorAt(1, keyDark);
    p.setPen(QPen(keyOutline, outline));
    p.setBrush(brass);
    p.drawRect(key);
    p.end();
    return image;
}

} // namespace

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: draw_icon OUTPUT_DIR\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    std::vector<QImage> images;
    for (int size : iconSizes) {
        images.push_back(drawIcon(size).convertToFormat(QImage::Format_ARGB32));
        const QString path = out.filePath(QStringLiteral("vantrel-%1.png").arg(size));
        if (!images.back().save(path, "png", 0)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    const QString ico = out.filePath(QStringLiteral("vantrel.ico"));
    if (!writeIcon(images, ico)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(ico));
        return 1;
    }
    return 0;
}
