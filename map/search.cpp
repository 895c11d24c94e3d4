#include "search.h"

#include <array>

namespace trasa {

namespace {

// Column by column from the left, within a column from the row below to the row above.
constexpr std::array<Position, 8> kNeighbours{
    {{-1, 1}, {-1, 0}, {-1, -1}, {0, 1}, {0, -1}, {1, 1}, {1, 0}, {1, -1}}};

} // namespace

std::optional<Position> findNeighbour(const Grid& grid, Position current, Position previous,
                                      Position beforeThat, char sought) {
    for (const Position offset : kNeighbours) {
        const Position candidate{current.x + offset.x, current.y + offset.y};
        if (Grid::contains(candidate) && grid.at(candidate) == sought && candidate != previous &&
            candidate != beforeThat)
            return candidate;
    }
    return std::nullopt;
}

} // namespace trasa
