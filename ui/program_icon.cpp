#include "program_icon.h"

#include <QImage>
#include <QPixmap>
#include <QResource>
#include <QSysInfo>

#include <png.h>

namespace trasa {

namespace {

// The PNG decoded by libpng straight into the image. Qt's image reader would first look through
// every image format plug-in installed, which costs the start-up more than the decoding itself.
// A null image when the bytes are no PNG.
QImage decodePng(const QByteArray& bytes) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&png, bytes.constData(),
                                         static_cast<png_size_t>(bytes.size())) == 0)
        return {};
    // The byte order of QImage::Format_ARGB32, whose pixels are 32-bit words.
    png.format = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
    QImage image(static_cast<int>(png.width), static_cast<int>(png.height), QImage::Format_ARGB32);
    if (image.isNull() ||
        png_image_finish_read(&png, nullptr, image.bits(),
                              static_cast<png_int_32>(image.bytesPerLine()), nullptr) == 0) {
        png_image_free(&png);
        return {};
    }
    return image;
}

} // namespace

QIcon programIcon() {
    QIcon icon;
    for (const int size : {16, 32, 48, 64, 128, 256}) {
        const QResource file(QStringLiteral(":/icons/trasa-%1.png").arg(size));
        const QImage image = decodePng(file.uncompressedData());
        if (!image.isNull())
            icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

} // namespace trasa
