#pragma once

#include <QImage>
#include <QString>

namespace trasa {

// Writes the image as a PNG file, replacing one of the same name. The file appears only when it is
// complete: a failure leaves whatever was there before and throws.
void savePng(const QImage& image, const QString& path);

} // namespace trasa
