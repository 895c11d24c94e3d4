/*
 * Builds the map line by line: full route rows and, between them, wall rows with one route cell,
 * last and first in turn. Both arguments must be at least 1.
 */
#include "winding_map.h"

#include "grid.h"

namespace trasa::test {

std::string windingMap(int routeRows, int width) {
    const auto cells = static_cast<std::size_t>(width);
    const std::string route(cells, code::Route);
    const std::string wall(cells - 1, code::NoRoad);
    std::string map;
    for (int r = 0; r < routeRows; ++r) {
        if (r > 0) {
            // The gap before row 1 is open at the right, the one before row 2 at the left; 3 route
            // rows give 5 lines.
            const bool joinedAtRight = r % 2 == 1;
            map += joinedAtRight ? wall + code::Route : code::Route + wall;
            map += "\r\n";
        }
        map += route + "\r\n";
    }
    map[0] = code::Start;
    return map;
}

} // namespace trasa::test
