#pragma once

#include "settings.h"
#include "table.h"

#include <vector>

namespace trasa::bench {

// The Start run where the user sits: the program on an X display of its own, Start clicked.
std::vector<Row> desktopRows(const Settings& settings);

} // namespace trasa::bench
