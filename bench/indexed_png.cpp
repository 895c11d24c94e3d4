/*
 * Encodes a palette image as a PNG with one byte a pixel, handing libpng the rows in turn. libpng
 * passes each piece of output to append, which adds it to the vector behind the I/O pointer.
 */
#include "indexed_png.h"

#include <png.h>

#include <csetjmp>
#include <stdexcept>

namespace trasa::bench {

namespace {

void append(png_structp png, png_bytep data, png_size_t size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + size);
}

// Given no flush function, libpng would use its own, which takes the I/O pointer for a FILE*.
void noFlush(png_structp) {}

} // namespace

std::vector<std::uint8_t> libpngLevel1(const IndexedImage& image) {
    std::vector<std::uint8_t> out;
    std::vector<png_color> palette;
    for (const auto& c : image.palette)
        palette.push_back({c[0], c[1], c[2]});
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back here. Both vectors are built before this point, so
    // the jump skips no destructor and the throw frees them.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("libpng failed");
    }
    png_set_write_fn(png, &out, append, noFlush);
    png_set_compression_level(png, 1);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
                 static_cast<png_uint_32>(image.height), 8, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    png_write_info(png, info);
    // Rows lie end to end without padding, so pixels must hold width * height bytes.
    for (int y = 0; y < image.height; ++y)
        png_write_row(png, image.pixels.data() + static_cast<std::size_t>(y * image.width));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

} // namespace trasa::bench
