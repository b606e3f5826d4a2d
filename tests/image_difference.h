// How far apart two renditions of the drawing are, for comparing them across resolutions.
#pragma once

#include <QImage>

#include <cstdlib>

// Mean absolute difference of two equally sized images' grey levels: 0 the same, 1 the most
// apart (black against white everywhere).
inline double meanGreyDifference(const QImage& a, const QImage& b) {
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            sum += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y)));
        }
    }
    return sum / (255.0 * a.width() * a.height());
}
