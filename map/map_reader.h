#pragma once

#include "grid.h"
#include "sinks.h"
#include "text_file.h"

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace trasa {

// A map with a line longer than the grid or with more lines than the grid.
class MapTooLargeError : public std::runtime_error {
public:
    MapTooLargeError();
};

struct MapInfo {
    Position start; // the last "S" in reading order, (0, 0) when there is none
    int width = 0;  // the length of the last line
    int rows = 0;
    std::vector<int> lineLengths; // of each line, from the top
};

using DimensionsSink = std::function<void(int width, int rows)>;

// The dimensions as they are shown (UTF-8): "Rozměr mapy : W x R".
std::string dimensionsText(int width, int rows);

// Reads the map file into the grid, handing each line's listing line to `listing` as it is read
// and the dimensions to `dimensions` after the last line.
MapInfo readMap(Grid& grid, const std::filesystem::path& path, const LineSink& listing,
                const DimensionsSink& dimensions, IoProbe* probe = nullptr);

} // namespace trasa
