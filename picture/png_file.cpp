#include "png_file.h"

#include <QBuffer>
#include <QByteArray>

#include <cerrno>
#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>

namespace trasa {

namespace {

[[noreturn]] void fail(const std::string& reason) {
    throw std::runtime_error("Obrázek se nepodařilo uložit: " + reason);
}

} // namespace

void savePng(const QImage& image, const std::filesystem::path& path) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
        fail(buffer.errorString().toStdString());

    // Written beside the file under a name of its own, and put in its place when complete.
    std::filesystem::path partial = path;
    partial += ".ukladani";
    std::error_code error;
    const std::filesystem::file_status existing = std::filesystem::status(path, error);
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        if (!out)
            fail(std::generic_category().message(errno));
        out.write(bytes.constData(), bytes.size());
        out.close();
        if (!out) {
            const int reason = errno;
            std::filesystem::remove(partial, error);
            fail(std::generic_category().message(reason));
        }
    }
    if (std::filesystem::is_regular_file(existing))
        std::filesystem::permissions(partial, existing.permissions(), error);
    std::filesystem::rename(partial, path, error);
    if (error) {
        const std::error_code renaming = error;
        std::filesystem::remove(partial, error);
        fail(renaming.message());
    }
}

} // namespace trasa
