// Appending little-endian integers, as the Windows file formats (bitmap, icon) store them.
#pragma once

#include <QByteArray>

inline void put16(QByteArray& out, quint16 value) {
    out.append(char(value & 0xff)).append(char(value >> 8));
}

inline void put32(QByteArray& out, quint32 value) {
    put16(out, quint16(value & 0xffff));
    put16(out, quint16(value >> 16));
}
