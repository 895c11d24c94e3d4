#include "png_file.h"

#include "png_encoding.h"

#include <QSaveFile>

#include <stdexcept>

namespace trasa {

void savePng(const QImage& image, const QString& path) {
    const QByteArray bytes = encodePng(image);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        throw std::runtime_error(QStringLiteral("Obrázek se nepodařilo uložit: %1")
                                     .arg(file.errorString())
                                     .toStdString());
    }
}

} // namespace trasa
