#pragma once

#include "settings.h"
#include "table.h"

#include <vector>

namespace trasa::bench {

// Rows for the windows: the Start run as the user starts it, the painting, and memory over many
// runs. Needs the application object.
std::vector<Row> uiRows(const Settings& settings);

} // namespace trasa::bench
