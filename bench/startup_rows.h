#pragma once

#include "settings.h"
#include "table.h"

#include <vector>

namespace trasa::bench {

// The program's start-up on an X display, from starting its process to its main window mapped,
// against a minimal Qt Widgets window started the same way in the same run.
std::vector<Row> startupRows(const Settings& settings);

} // namespace trasa::bench
