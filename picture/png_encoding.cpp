#include "png_encoding.h"

#include <QBuffer>
#include <QImageWriter>

#include <png.h>

#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <stdexcept>
#include <string>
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

// Where libpng writes, and what it said when it failed.
struct PngOutput {
    QByteArray bytes;
    bool outOfMemory = false;
    // Filled in by libpng's callbacks, which must not allocate: its error, and the first warning,
    // which often says what made the error.
    std::array<char, 128> reason{};
    std::array<char, 128> warning{};
};

void appendBytes(png_structp png, png_bytep data, png_size_t size) {
    auto* output = static_cast<PngOutput*>(png_get_io_ptr(png));
    // No exception may cross libpng's frames; its own failure jumps back instead.
    try {
        output->bytes.append(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
        return;
    } catch (const std::bad_alloc&) {
        output->outOfMemory = true;
    }
    png_error(png, "out of memory");
}

void flushNothing(png_structp) {}

// libpng's and zlib's memory, so that a failed allocation is told from other failures.
png_voidp allocate(png_structp png, png_alloc_size_t size) {
    void* memory = std::malloc(size);
    if (memory == nullptr)
        static_cast<PngOutput*>(png_get_mem_ptr(png))->outOfMemory = true;
    return memory;
}

void release(png_structp, png_voidp memory) {
    std::free(memory);
}

[[noreturn]] void keepReason(png_structp png, png_const_charp message) {
    auto* output = static_cast<PngOutput*>(png_get_error_ptr(png));
    std::snprintf(output->reason.data(), output->reason.size(), "%s", message);
    png_longjmp(png, 1);
}

void keepFirstWarning(png_structp png, png_const_charp message) {
    auto* output = static_cast<PngOutput*>(png_get_error_ptr(png));
    if (output->warning.front() == '\0')
        std::snprintf(output->warning.data(), output->warning.size(), "%s", message);
}

std::string reasonOf(const PngOutput& output) {
    std::string reason = output.reason.data();
    if (output.warning.front() != '\0')
        reason += std::string(" (") + output.warning.data() + ')';
    return reason;
}

// libpng reports failures by a long jump; nothing here needs unwinding. Throws with libpng's reason
// when it fails.
void writePalettePng(int width, int height, const Palette& palette, const std::uint8_t* indexes,
                     PngOutput& output) {
    png_structp png = png_create_write_struct_2(PNG_LIBPNG_VER_STRING, &output, keepReason,
                                                keepFirstWarning, &output, allocate, release);
    if (png == nullptr)
        throw std::bad_alloc();
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        throw std::bad_alloc();
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        if (output.outOfMemory)
            throw std::bad_alloc();
        throw std::runtime_error("chyba kódování PNG: " + reasonOf(output));
    }
    png_set_write_fn(png, &output, appendBytes, flushNothing);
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
}

QByteArray encodeWithQt(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QImageWriter writer(&buffer, "PNG");
    if (!buffer.open(QIODevice::WriteOnly) || !writer.write(image))
        throw std::runtime_error("chyba kódování PNG: " + writer.errorString().toStdString());
    return bytes;
}

} // namespace

QByteArray encodePng(const QImage& image) {
    if (image.hasAlphaChannel())
        return encodeWithQt(image);
    // No copy when the image is in this format already, as the canvas is.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    if (rgb.isNull() && !image.isNull())
        throw std::bad_alloc();
    Palette palette;
    std::vector<std::uint8_t> indexes;
    if (!toIndexes(rgb, palette, indexes))
        return encodeWithQt(image);
    PngOutput output;
    writePalettePng(rgb.width(), rgb.height(), palette, indexes.data(), output);
    return output.bytes;
}

} // namespace trasa
