#pragma once

#include "grid.h"
#include "map_reader.h"
#include "run.h"

#include <string>

namespace trasa {

// How many cells of the map's own lines still hold the route code.
int unvisitedRouteCells(const Grid& grid, const MapInfo& map);

// One sentence (UTF-8) on whether the run's trace reached its goal, and if not, where it stopped;
// the route cells it left are named when there are any.
std::string routeReport(const RunResult& run);

} // namespace trasa
