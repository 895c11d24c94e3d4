#pragma once

#include "grid.h"
#include "sinks.h"
#include "text_file.h"

#include <filesystem>

namespace trasa {

// Follows the route cells from `start`, marking each entered cell driven, then steps into a
// neighbouring goal cell and marks it as the goal entry. Every step's move line goes to the move
// file and then to `moves`.
void traceRoute(Grid& grid, Position start, const std::filesystem::path& movePath,
                const LineSink& moves, IoProbe* probe = nullptr);

} // namespace trasa
