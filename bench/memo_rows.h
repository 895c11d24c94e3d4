#pragma once

#include "settings.h"
#include "table.h"

#include <vector>

namespace trasa::bench {

// Ways of appending a run's move lines to Memo2, side by side: the time a run's lines take to
// show, its growth over many runs, memory, the scroll bar's range and the time a typed key takes.
// Needs the application object.
std::vector<Row> memoRows(const Settings& settings);

} // namespace trasa::bench
