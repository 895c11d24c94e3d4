#include "png_file.h"

#include <QSaveFile>

#include <stdexcept>

namespace trasa {

void savePng(const QImage& image, const QString& path) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG") || !file.commit()) {
        throw std::runtime_error(QStringLiteral("Obrázek se nepodařilo uložit: %1")
                                     .arg(file.errorString())
                                     .toStdString());
    }
}

} // namespace trasa
