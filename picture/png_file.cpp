#include "png_file.h"

#include "io_error.h"
#include "os_file.h"
#include "png_encoding.h"

#include <stdexcept>
#include <string_view>

namespace trasa {

namespace {

[[noreturn]] void fail(const QString& reason) {
    throw std::runtime_error(
        QStringLiteral("Obrázek se nepodařilo uložit: %1").arg(reason).toStdString());
}

// The bytes of the PNG file, made in memory.
QByteArray pngBytes(const QImage& image) {
    try {
        return encodePng(image);
    } catch (const std::runtime_error& error) {
        fail(QString::fromUtf8(error.what()));
    }
}

} // namespace

void savePng(const QImage& image, const std::filesystem::path& path) {
    const QByteArray bytes = pngBytes(image);
    try {
        writeFileBytes(path, std::string_view(bytes.constData(), std::size_t(bytes.size())));
    } catch (const EInOutError& error) {
        // The system's own words where it has any, as the file dialogs show them.
        fail(error.reason().empty() ? QString::fromUtf8(error.what())
                                    : QString::fromLocal8Bit(error.reason()));
    }
}

} // namespace trasa
