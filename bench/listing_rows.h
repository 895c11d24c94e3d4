#pragma once

#include "settings.h"
#include "table.h"

#include <vector>

namespace trasa::bench {

// The map listing Memo1 against a view that only draws the lines in sight.
std::vector<Row> listingRows(const Settings& settings);

} // namespace trasa::bench
