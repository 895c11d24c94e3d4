#pragma once

#include "grid.h"

#include <optional>

namespace trasa {

// The first of the eight neighbours of `current` that holds `sought` and is neither `previous`
// nor `beforeThat`. Neighbours are tried column by column from the left, and within a column
// from the row below to the row above.
std::optional<Position> findNeighbour(const Grid& grid, Position current, Position previous,
                                      Position beforeThat, char sought);

} // namespace trasa
