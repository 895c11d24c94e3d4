#pragma once

#include <QImage>
#include <QString>

namespace trasa {

// Writes the image as a PNG file, replacing one of the same name only once the new one is
// complete, as every output file is (see trasa::OutputFile). A failure leaves whatever was there
// before and throws.
void savePng(const QImage& image, const QString& path);

} // namespace trasa
