#pragma once

#include "grid.h"
#include "temp_folder.h"

#include <memory>
#include <string>
#include <vector>

namespace trasa::bench {

// A generated map file: 260 lines of 260 characters, CR LF line ends.
struct GeneratedMap {
    std::string name;
    std::string text;
};

// The longest route the grid holds: rows of route joined at alternate ends, over 30,000 steps.
GeneratedMap serpentineMap();
// A route winding inwards in rings to a goal in the middle.
GeneratedMap spiralMap();
// A lattice of route rows and columns, so that almost every route cell is a fork.
GeneratedMap forkMap();

std::vector<GeneratedMap> generatedMaps();

// A map written into the folder and read into a fresh grid.
struct ReadMap {
    std::unique_ptr<Grid> grid;
    int width = 0;
};
ReadMap readGenerated(const GeneratedMap& map, const test::TempFolder& folder);

} // namespace trasa::bench
