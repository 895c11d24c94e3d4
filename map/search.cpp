#include "search.h"

namespace trasa {

std::optional<Position> findNeighbour(const Grid& grid, Position current, Position previous,
                                      Position beforeThat, char sought) {
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = 1; dy >= -1; --dy) {
            const Position candidate{current.x + dx, current.y + dy};
            if ((dx == 0 && dy == 0) || !Grid::contains(candidate))
                continue;
            if (grid.at(candidate) == sought && candidate != previous && candidate != beforeThat)
                return candidate;
        }
    }
    return std::nullopt;
}

} // namespace trasa
