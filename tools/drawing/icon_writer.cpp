/*
 * Encodes all the images as PNG in memory, then lays out the directory and the image data behind
 * it. The output is opened last, so an image that is refused or fails to encode leaves an existing
 * file untouched.
 */
#include "icon_writer.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>

#include "little_endian.h"

bool writeIcon(const std::vector<QImage>& images, const QString& path) {
    std::vector<QByteArray> pngs;
    for (const QImage& image : images) {
        if (image.width() != image.height() || image.width() < 1 || image.width() > 256) {
            return false;
        }
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!image.save(&buffer, "png", 0)) {
            return false;
        }
        pngs.push_back(png);
    }

    // ICONDIR: reserved, type 1 (icon), count; then a 16-byte entry an image; then the images.
    QByteArray file;
    put16(file, 0);
    put16(file, 1);
    put16(file, quint16(images.size()));
    // Offsets count from the start of the file: with seven images the first lies at 6 + 16 * 7 =
    // 118.
    quint32 offset = 6 + 16 * quint32(images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        const int side = images[i].width();
        file.append(char(side == 256 ? 0 : side)); // 0 stands for 256
        file.append(char(side == 256 ? 0 : side));
        file.append(char(0)); // no palette
        file.append(char(0));
        put16(file, 1);  // colour planes
        put16(file, 32); // bits per pixel
        put32(file, quint32(pngs[i].size()));
        put32(file, offset);
        offset += quint32(pngs[i].size());
    }
    // Same order as the entries, whose offsets were summed on that assumption.
    for (const QByteArray& png : pngs) {
        file.append(png);
    }

    QFile out(path);
    // A short write counts as failure too.
    return out.open(QIODevice::WriteOnly) && out.write(file) == file.size();
}
