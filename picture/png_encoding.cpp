#include "png_encoding.h"

#include <QBuffer>

#include <png.h>

#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace trasa {

namespace {

constexpr int kMaxColours = 256;
// zlib's fastest level that still compresses: the picture is large squares of few colours.
constexpr int kCompressionLevel = 1;

struct Palette {
    std::array<QRgb, kMaxColours> colours{};
    int size = 0;
};

// The image as one byte a pixel, an index into `palette`; false when it holds too many colours.
bool toIndexes(const QImage& image, Palette& palette, std::vector<std::uint8_t>& indexes) {
    const auto width = static_cast<std::size_t>(image.width());
    indexes.resize(width * static_cast<std::size_t>(image.height()));
    const QRgb* previous = nullptr;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        std::uint8_t* out = indexes.data() + static_cast<std::size_t>(y) * width;
        // The picture's cells are squares: most rows repeat the row above.
        if (previous != nullptr && std::equal(row, row + width, previous)) {
            std::copy(out - width, out, out);
            continue;
        }
        previous = row;
        for (std::size_t x = 0; x < width;) {
            const QRgb pixel = row[x];
            int i = 0;
            while (i < palette.size && palette.colours[static_cast<std::size_t>(i)] != pixel)
                ++i;
            if (i == palette.size) {
                if (palette.size == kMaxColours)
                    return false;
                palette.colours[static_cast<std::size_t>(palette.size++)] = pixel;
            }
            // The rest of a run of one colour takes the same index.
            const auto index = static_cast<std::uint8_t>(i);
            do
                out[x++] = index;
            while (x < width && row[x] == pixel);
        }
    }
    return true;
}

void appendBytes(png_structp png, png_bytep data, png_size_t size) {
    auto* bytes = static_cast<QByteArray*>(png_get_io_ptr(png));
    bytes->append(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

void flushNothing(png_structp) {}

// libpng reports failures by a long jump; nothing here needs unwinding.
bool writePalettePng(int width, int height, const Palette& palette, const std::uint8_t* indexes,
                     QByteArray& bytes) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr)
        return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &bytes, appendBytes, flushNothing);
    png_set_compression_level(png, kCompressionLevel);
    // Filters only help photographs; on a palette they cost time and bytes.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::array<png_color, kMaxColours> entries{};
    for (int i = 0; i < palette.size; ++i) {
        const QRgb colour = palette.colours[static_cast<std::size_t>(i)];
        entries[static_cast<std::size_t>(i)] = {static_cast<png_byte>(qRed(colour)),
                                                static_cast<png_byte>(qGreen(colour)),
                                                static_cast<png_byte>(qBlue(colour))};
    }
    png_set_PLTE(png, info, entries.data(), palette.size);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y)
        png_write_row(png, indexes + static_cast<std::ptrdiff_t>(y) * width);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

QByteArray encodeWithQt(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
        throw std::runtime_error("PNG encoding failed");
    return bytes;
}

} // namespace

QByteArray encodePng(const QImage& image) {
    if (image.hasAlphaChannel())
        return encodeWithQt(image);
    // No copy when the image is in this format already, as the canvas is.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    Palette palette;
    std::vector<std::uint8_t> indexes;
    if (!toIndexes(rgb, palette, indexes))
        return encodeWithQt(image);
    QByteArray bytes;
    if (!writePalettePng(rgb.width(), rgb.height(), palette, indexes.data(), bytes))
        throw std::runtime_error("PNG encoding failed");
    return bytes;
}

} // namespace trasa
