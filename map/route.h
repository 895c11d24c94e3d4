#pragma once

#include "grid.h"
#include "sinks.h"
#include "text_file.h"

#include <filesystem>
#include <vector>

namespace trasa {

// What a trace did.
struct Trace {
    int moves = 0;            // move lines written, the goal step's among them
    bool goalReached = false; // the goal step was made
    Position end;             // the cell from which the goal was looked for
    // The start, each cell a step entered, in order, and the goal entry last when it was made.
    std::vector<Position> cells;
};

// Follows the route cells from `start`, marking each entered cell driven, then steps into a
// neighbouring goal cell and marks it as the goal entry. Every step's move line goes to the move
// file and then to `moves`.
Trace traceRoute(Grid& grid, Position start, const std::filesystem::path& movePath,
                 const LineSink& moves, IoProbe* probe = nullptr);

} // namespace trasa
