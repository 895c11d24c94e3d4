#pragma once

#include "batch.h"

#include <filesystem>
#include <string>

namespace trasa {

// A map's run as one JSON object on one line, without the line end: the map as given, its width
// and rows, the moves, whether the goal was reached, the end cell, the undriven route cells, the
// route report, the map's findings, the exit status and a failure's text. What the run did not
// come to is null.
std::string jsonLine(const std::filesystem::path& map, const BatchResult& result);

} // namespace trasa
