#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace trasa::bench {

// An image of one palette index a pixel.
struct IndexedImage {
    int width = 0;
    int height = 0;
    std::vector<std::array<std::uint8_t, 3>> palette;
    std::vector<std::uint8_t> pixels;
};

// The floor of PNG encoding: libpng called directly, zlib at level 1, no filters, into memory.
std::vector<std::uint8_t> libpngLevel1(const IndexedImage& image);

} // namespace trasa::bench
