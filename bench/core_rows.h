#pragma once

#include "settings.h"
#include "table.h"

#include <vector>

namespace trasa::bench {

// Rows for the map core alone: its speed against plain file I/O, and its open files after
// failing runs.
std::vector<Row> coreRows(const Settings& settings);

} // namespace trasa::bench
