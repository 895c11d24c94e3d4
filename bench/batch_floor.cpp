// The floor of a many-maps batch run: the core's work on every map (read, trace, move file) and
// a picture of the cells encoded by libpng at level 1 and saved by the core, on all cores,
// without Qt.
//   trasa_batch_floor [--no-pictures] OUT MAP...
#include "grid.h"
#include "indexed_png.h"
#include "map_reader.h"
#include "os_file.h"
#include "route.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <memory>
#include <string_view>
#include <thread>
#include <vector>

namespace {

using namespace trasa;

constexpr int kSide = 600;

std::uint8_t colourIndex(char cell) {
    switch (cell) {
    case code::Road:
        return 1;
    case code::Route:
        return 2;
    case code::Goal:
        return 3;
    case code::Driven:
        return 4;
    case code::GoalEntry:
        return 5;
    default:
        return 0;
    }
}

// Every cell as a square of its colour.
bench::IndexedImage picture(const Grid& grid, int width) {
    bench::IndexedImage image{
        kSide,
        kSide,
        {{192, 220, 192}, {0, 0, 255}, {0, 0, 128}, {255, 0, 0}, {255, 255, 255}, {255, 255, 0}},
        std::vector<std::uint8_t>(kSide * kSide, 0)};
    if (width == 0)
        return image;
    const int size = kSide / width;
    for (int r = 1; r <= width; ++r) {
        for (int t = 1; t <= width; ++t) {
            const std::uint8_t index = colourIndex(grid.at({t, r}));
            for (int y = (r - 1) * size; y < r * size; ++y) {
                auto* row = image.pixels.data() + y * kSide;
                std::fill(row + (t - 1) * size, row + t * size, index);
            }
        }
    }
    return image;
}

void run(const std::filesystem::path& out, const std::filesystem::path& map, bool pictures) {
    const auto ignore = [](std::string_view) {};
    const auto grid = std::make_unique<Grid>();
    const MapInfo info = readMap(*grid, map, ignore, [](int, int) {});
    const std::string name = map.stem().string();
    traceRoute(*grid, info.start, out / (name + "-tahy.txt"), ignore);
    if (!pictures)
        return;
    const std::vector<std::uint8_t> png = bench::libpngLevel1(picture(*grid, info.width));
    // Saved as the program saves it: on the disk before it takes its name.
    writeFileBytes(out / (name + ".png"),
                   std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
}

} // namespace

int main(int argc, char* argv[]) {
    const bool pictures = argc < 2 || std::string_view(argv[1]) != "--no-pictures";
    const int first = pictures ? 1 : 2;
    if (argc <= first)
        return 2;
    const std::filesystem::path out = argv[first];
    std::atomic<int> next{first + 1};
    std::vector<std::jthread> workers;
    for (unsigned i = 0; i < std::max(1u, std::thread::hardware_concurrency()); ++i) {
        workers.emplace_back([&] {
            for (int map = next++; map < argc; map = next++)
                run(out, argv[map], pictures);
        });
    }
    return 0;
}
