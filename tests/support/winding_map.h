#pragma once

#include <string>

namespace trasa::test {

// A map file, CR LF line ends: a route from S in the top-left corner winding right and left
// through `routeRows` rows of `width` cells, each row joined to the next by one cell at the end
// it runs to, with a row of no road between; no goal. 130 route rows of 259 fill the grid with
// more than 33,000 steps, more than any write buffer holds.
std::string windingMap(int routeRows, int width);

} // namespace trasa::test
