#pragma once

#include "settings.h"
#include "table.h"

#include <vector>

namespace trasa::bench {

// The runs without windows: the start of the program, the PNG encoding, many maps in one run.
std::vector<Row> batchRows(const Settings& settings);

} // namespace trasa::bench
