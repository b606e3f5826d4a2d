// Writes images as one Windows icon file (.ico), each image stored as a PNG, as Windows has read
// them since Vista.
#pragma once

#include <vector>

class QImage;
class QString;

// Square images of 1 to 256 pixels, in the order given.
bool writeIcon(const std::vector<QImage>& images, const QString& path);
