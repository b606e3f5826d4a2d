// Draws the reference drawing shown at the left of the window (the keyway detail, the shaft
// cross-section and the note on d-t and d+t1) and writes it as the uncompressed 24-bit bitmap
// that the program embeds, and again at twice the resolution, for high-density screens, as a
// PNG. Edit the drawing here, run this, and commit all three.
//
// Usage: draw_reference OUTPUT.bmp OUTPUT_2x.png
#include "bitmap_writer.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <cstdio>

namespace {

constexpr int imageWidth = 216;
constexpr int imageHeight = 426;
constexpr int hatchSpacing = 16;

// "/" rises to the right; "\" falls.
enum class Hatch { Rising, Falling };

const QString letteringFamily = QStringLiteral("Noto Sans Mono CJK SC");

QFont lettering(int pixelSize) {
    QFont font(letteringFamily);
    font.setPixelSize(pixelSize);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

// Device pixels per drawing pixel: 1 for the bitmap, 2 for the high-resolution rendition.
int renderScale = 1;

// Where strokes are moved at scales above 1, and fills and lettering moved back (see render()).
constexpr double strokeOffset = 0.5;

// Fills and lettering are where the bitmap has them, at every scale.
void undoStrokeOffset(QPainter& p) {
    if (renderScale > 1) {
        p.translate(-strokeOffset, -strokeOffset);
    }
}

void fill(QPainter& p, int x, int y, int width, int height, const QColor& colour) {
    p.save();
    undoStrokeOffset(p);
    p.fillRect(x, y, width, height, colour);
    p.restore();
}

// One pixel of the drawing wide at every scale.
QPen linePen() {
    QPen pen(Qt::black, renderScale == 1 ? 0 : renderScale);
    pen.setCosmetic(true);
    return pen;
}

// Line work is drawn aliased, so that every line falls on whole pixels; lettering is smoothed.
void lineWork(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(linePen());
    p.setBrush(Qt::NoBrush);
}

void hatch(QPainter& p, const QPainterPath& area, Hatch direction, int spacing = hatchSpacing) {
    p.save();
    p.setClipPath(area);
    const QRect box = area.boundingRect().toAlignedRect();
    const int span = box.width() + box.height();
    for (int offset = -span; offset <= span; offset += spacing) {
        if (direction == Hatch::Rising) {
            p.drawLine(box.left() + offset, box.bottom(), box.left() + offset + span,
                       box.bottom() - span);
        } else {
            p.drawLine(box.left() + offset, box.top(), box.left() + offset + span,
                       box.top() + span);
        }
    }
    p.restore();
}

// A filled arrowhead whose tip is at `tip`, pointing away from `from`.
void arrowhead(QPainter& p, QPointF tip, QPointF from, double length = 6, double halfWidth = 2) {
    const QPointF along = tip - from;
    const double norm = std::hypot(along.x(), along.y());
    const QPointF unit = along / norm;
    const QPointF normal(-unit.y(), unit.x());
    const QPointF base = tip - unit * length;
    p.save();
    p.setBrush(Qt::black);
    p.drawPolygon(QPolygonF{tip, base + normal * halfWidth, base - normal * halfWidth});
    p.restore();
}

// A dimension line between two points with an arrowhead at each end.
void dimension(QPainter& p, QPoint a, QPoint b) {
    p.drawLine(a, b);
    arrowhead(p, a, b);
    arrowhead(p, b, a);
}

void text(QPainter& p, QPointF baselineStart, const QString& s, int pixelSize = 13) {
    p.save();
    undoStrokeOffset(p);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setFont(lettering(pixelSize));
    p.drawText(baselineStart, s);
    p.restore();
}

// Vertical lettering, read from bottom to top, centred on `centreRow`, its baseline at `column`.
void verticalText(QPainter& p, int column, int centreRow, const QString& s, int pixelSize = 13) {
    p.save();
    undoStrokeOffset(p);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    const QFont font = lettering(pixelSize);
    p.setFont(font);
    const double width = QFontMetricsF(font).horizontalAdvance(s);
    p.translate(column, centreRow + width / 2);
    p.rotate(-90);
    p.drawText(QPointF(0, 0), s);
    p.restore();
}

// A surface roughness mark: a triangle pointing down onto the surface at `apex`, whose right
// side continues upward as a long stroke.
void roughnessMark(QPainter& p, QPoint apex, int shortSide = 8, int longSide = 13) {
    const double slope = std::tan(M_PI / 6); // sides at 60° to the surface
    const QPointF left(apex.x() - shortSide * slope, apex.y() - shortSide);
    const QPointF right(apex.x() + shortSide * slope, apex.y() - shortSide);
    const QPointF top(apex.x() + longSide * slope, apex.y() - longSide);
    p.drawLine(QPointF(apex), left);
    p.drawLine(left, right);
    p.drawLine(QPointF(apex), top);
}

// 1. Keyway detail, enlarged: hub above, a piece of shaft below, the keyway between them.
void drawKeywayDetail(QPainter& p) {
    const int slotLeft = 59, slotRight = 124, slotTop = 36, slotBottom = 79;
    const int bore = 55; // where hub and shaft meet

    QPainterPath slot;
    slot.addRect(slotLeft, slotTop, slotRight - slotLeft, slotBottom - slotTop);

    QPainterPath hub;
    hub.addRect(14, 10, 176 - 14, bore - 10);
    hatch(p, hub.subtracted(slot), Hatch::Rising);

    // The shaft piece: below the bore line, down to an arc through row 92.
    QPainterPath shaft;
    shaft.moveTo(30, bore);
    shaft.lineTo(160, bore);
    shaft.arcTo(QRectF(95 - 75.6, 92 - 2 * 75.6, 2 * 75.6, 2 * 75.6), -30.7, -118.6);
    shaft.closeSubpath();
    hatch(p, shaft.subtracted(slot), Hatch::Falling);

    // Outlines: the hub's break lines, the bore, the shaft's arc.
    p.drawLine(14, 10, 176, 10);
    p.drawLine(14, 10, 14, bore);
    p.drawLine(14, bore, slotLeft, bore);
    p.drawLine(slotRight, bore, 176, bore);
    p.drawPath(shaft);

    // The slot: its top edge drawn heavy, and carried on thin to the right as an extension
    // line; the second horizontal line carried on likewise.
    fill(p, slotLeft, slotTop, slotRight - slotLeft + 1, 2, Qt::black);
    p.drawLine(slotRight, slotTop, 176, slotTop);
    p.drawLine(slotLeft, slotBottom, 176, slotBottom);
    p.drawLine(slotLeft, slotTop, slotLeft, slotBottom);
    p.drawLine(slotRight, slotTop, slotRight, slotBottom);
    fill(p, slotLeft + 1, slotTop + 2, slotRight - slotLeft - 1, slotBottom - slotTop - 2,
         Qt::white);

    // Corner radius r, with its leader to the slot's lower-left corner.
    text(p, QPointF(76, 52), "r");
    p.drawLine(76, 54, slotLeft + 1, slotBottom - 1);
    arrowhead(p, QPointF(slotLeft + 1, slotBottom - 1), QPointF(76, 54));

    // Width b: slot sides extended down, dimension line with filled arrowheads.
    p.drawLine(slotLeft, slotBottom, slotLeft, 122);
    p.drawLine(slotRight, slotBottom, slotRight, 122);
    dimension(p, QPoint(slotLeft, 117), QPoint(slotRight, 117));
    text(p, QPointF(88, 113), "b");

    // Roughness of the slot's horizontal faces, with leaders to both.
    const QPoint apex(190, 44);
    roughnessMark(p, apex);
    text(p, QPointF(186, 32), "6.3", 12);
    p.drawLine(apex, QPoint(177, slotTop));
    p.drawLine(apex, QPoint(177, slotBottom));
    arrowhead(p, QPointF(177, slotTop), QPointF(apex));
    arrowhead(p, QPointF(177, slotBottom), QPointF(apex));

    // Roughness of the side faces, resting on the b line carried on to the right.
    p.drawLine(slotRight, 117, 175, 117);
    roughnessMark(p, QPoint(142, 116), 8, 12);
    text(p, QPointF(127, 104), QStringLiteral("3.2～6.3"), 12);
}

// Broken centre line: long dash, gap, short dash, gap.
void centreLine(QPainter& p, QPoint from, QPoint to) {
    p.save();
    QPen pen = linePen();
    pen.setDashPattern({12, 3, 2, 3}); // in pen widths: drawing pixels at every scale
    p.setPen(pen);
    p.drawLine(from, to);
    p.restore();
}

// 2. The shaft in section with key and hub, and the dimensions b, h, t, t1, d, d-t, d+t1.
void drawCrossSection(QPainter& p) {
    const QPoint centre(91, 246);
    const int radius = 70;
    const QRect key(QPoint(72, 166), QPoint(111, 192)); // inclusive corners

    QPainterPath keyArea;
    keyArea.addRect(QRectF(key.left(), key.top(), key.width() - 1, key.height() - 1));

    QPainterPath shaft;
    shaft.addEllipse(QPointF(centre), radius, radius);
    hatch(p, shaft.subtracted(keyArea), Hatch::Rising);

    // The hub: a ring about the top of the shaft, cut by the hub keyway.
    QPainterPath hubOuter;
    hubOuter.moveTo(centre);
    hubOuter.arcTo(QRectF(centre.x() - 96, centre.y() - 96, 192, 192), 55, 70);
    hubOuter.closeSubpath();
    const QPainterPath hub = hubOuter.subtracted(shaft).subtracted(keyArea);
    hatch(p, hub, Hatch::Falling);
    hatch(p, keyArea, Hatch::Falling, 8);

    p.drawPath(hub);
    p.drawEllipse(QPointF(centre), radius, radius);
    fill(p, key.left(), key.top(), key.width(), 1, Qt::black);
    p.drawRect(key.left(), key.top(), key.width() - 1, key.height() - 1);

    centreLine(p, QPoint(centre.x() - radius - 8, centre.y()),
               QPoint(centre.x() + radius + 8, centre.y()));
    centreLine(p, QPoint(centre.x(), 150), QPoint(centre.x(), centre.y() + radius + 6));

    // Reference lines to the right.
    p.drawLine(key.right(), 166, 197, 166);
    p.drawLine(key.right(), 176, 153, 176);
    p.drawLine(key.right(), 192, 182, 192);
    p.drawLine(centre.x(), 316, 197, 316);

    // b above the key.
    p.drawLine(key.left(), key.top(), key.left(), 141);
    p.drawLine(key.right(), key.top(), key.right(), 141);
    dimension(p, QPoint(key.left(), 145), QPoint(key.right(), 145));
    text(p, QPointF(88, 141), "b");

    // h at the left.
    p.drawLine(key.left(), 166, 40, 166);
    p.drawLine(key.left(), 192, 40, 192);
    dimension(p, QPoint(45, 167), QPoint(45, 192));
    verticalText(p, 41, 180, "h");

    // t1 and t on one line: t1 from the key's top to the shaft's, t on to the keyway bottom.
    p.drawLine(148, 150, 148, 200);
    arrowhead(p, QPointF(148, 166), QPointF(148, 150));
    arrowhead(p, QPointF(148, 176), QPointF(148, 170));
    arrowhead(p, QPointF(148, 176), QPointF(148, 192));
    arrowhead(p, QPointF(148, 192), QPointF(148, 200));
    verticalText(p, 145, 151, "t1");
    verticalText(p, 161, 184, "t");

    // d on a short leader at 45°, one arrowhead on the rim.
    const QPointF rim(centre.x() + radius * M_SQRT1_2, centre.y() - radius * M_SQRT1_2);
    const QPointF leaderStart(centre.x() + 22, centre.y() - 22);
    p.drawLine(leaderStart, rim);
    arrowhead(p, rim, leaderStart);
    text(p, QPointF(centre.x() + 12, centre.y() - 16), "d");

    // d-t and d+t1 from the bottom of the shaft.
    dimension(p, QPoint(177, 192), QPoint(177, 316));
    verticalText(p, 174, 254, "d-t");
    dimension(p, QPoint(192, 166), QPoint(192, 316));
    verticalText(p, 189, 241, "d+t1");
}

// 3. The note on the combined dimensions.
void drawNote(QPainter& p) {
    const QStringList lines = {
        QStringLiteral("(d-t)和(d+t1)两组组合尺"),
        QStringLiteral("寸的极限偏差按相应的t和"),
        QStringLiteral("t1的极限偏差选取,但(d-t)"),
        QStringLiteral("极限偏差值应取负号。"),
    };
    for (qsizetype i = 0; i < lines.size(); ++i) {
        text(p, QPointF(7, 352 + 20 * i), lines[i], 14);
    }
}

// The whole drawing, `scale` device pixels to a drawing pixel.
QImage render(int scale) {
    renderScale = scale;
    QImage image(imageWidth * scale, imageHeight * scale, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.scale(scale, scale);
    // An aliased one-pixel line at row y fills row y, below the mathematical line; a wider
    // stroke is centred on it. Moving the strokes half a drawing pixel keeps them on the rows
    // they fill in the bitmap.
    if (scale > 1) {
        p.translate(strokeOffset, strokeOffset);
    }
    lineWork(p);
    drawKeywayDetail(p);
    drawCrossSection(p);
    drawNote(p);
    p.end();
    return image;
}

} // namespace

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: draw_reference OUTPUT.bmp OUTPUT_2x.png\n");
        return 2;
    }
    if (QFontInfo(lettering(13)).family() != letteringFamily) {
        std::fprintf(stderr, "the font %s is not installed\n", qPrintable(letteringFamily));
        return 1;
    }

    const QImage bitmap = render(1);
    if (!writeBitmap24(bitmap, argv[1])) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    const QImage highResolution = render(2);
    // PNG's own compression keeps the rendition small; it is read only on high-density screens.
    if (!highResolution.convertToFormat(QImage::Format_RGB888).save(argv[2], "png", 0)) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
