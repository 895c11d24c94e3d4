/*
 * Makes three route maps as text and reads such a map into a grid. The spiral and the forks are
 * set cell by cell on a Drawing, whose text() joins the rows with CR LF; the serpentine is
 * windingMap's text with a goal row added. readGenerated sends a map through a file in the given
 * folder, so that it reaches the grid by way of readMap.
 */
#include "maps.h"

#include "grid.h"
#include "map_reader.h"
#include "measure.h"
#include "temp_folder.h"
#include "winding_map.h"

#include <array>
#include <string_view>

namespace trasa::bench {

namespace {

constexpr int kSide = kMaxIndex;

// Cells indexed from 0; cell (x, y) here is cell (x + 1, y + 1) of the grid.
class Drawing {
public:
    explicit Drawing(char fill) : rows_(kSide, std::string(kSide, fill)) {}

    static bool inside(int x, int y) { return x >= 0 && x < kSide && y >= 0 && y < kSide; }
    // Neither at nor set checks its bounds: coordinates must satisfy inside first.
    char at(int x, int y) const { return rows_[index(y)][index(x)]; }
    void set(int x, int y, char c) { rows_[index(y)][index(x)] = c; }

    std::string text() const {
        std::string text;
        for (const auto& row : rows_) {
            text += row;
            text += "\r\n";
        }
        return text;
    }

private:
    static std::size_t index(int i) { return static_cast<std::size_t>(i); }
    std::vector<std::string> rows_;
};

} // namespace

GeneratedMap serpentineMap() {
    // The winding route of 130 rows ends at the left of the last but one row, above the goal.
    const std::string goalRow = code::Goal + std::string(kSide - 1, code::NoRoad) + "\r\n";
    return {"serpentine", test::windingMap(kSide / 2, kSide) + goalRow};
}

GeneratedMap spiralMap() {
    Drawing map(code::NoRoad);
    constexpr std::array<std::array<int, 2>, 4> directions{{{1, 0}, {0, 1}, {-1, 0}, {0, -1}}};
    // A step keeps one cell of no road between the new cell and the ring drawn before.
    const auto canStep = [&map](int x, int y, std::array<int, 2> d) {
        const int nx = x + d[0];
        const int ny = y + d[1];
        if (!Drawing::inside(nx, ny) || map.at(nx, ny) != code::NoRoad)
            return false;
        // Past the edge counts as free, so the outer ring runs along the border itself. On its way
        // up column 0 the route stops at (0, 2), because a step to (0, 1) would touch the start at
        // (0, 0); row 1 stays empty.
        return !Drawing::inside(nx + d[0], ny + d[1]) ||
               map.at(nx + d[0], ny + d[1]) == code::NoRoad;
    };
    int x = 0;
    int y = 0;
    std::size_t direction = 0;
    map.set(x, y, code::Start);
    for (;;) {
        // A blocked step turns the route clockwise once. If the way is blocked there too, the
        // rings have closed in, and the cell reached last becomes the goal.
        if (!canStep(x, y, directions[direction])) {
            direction = (direction + 1) % directions.size();
            if (!canStep(x, y, directions[direction]))
                break;
        }
        x += directions[direction][0];
        y += directions[direction][1];
        map.set(x, y, code::Route);
    }
    map.set(x, y, code::Goal);
    return {"spiral", map.text()};
}

GeneratedMap forkMap() {
    Drawing map(code::NoRoad);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            // Only cells with both coordinates odd stay without road. With a side of 260 the
            // corner (259, 259) is such a cell, yet the goal set there is reached from its
            // neighbours (258, 259) and (259, 258), which are route.
            if (x % 2 == 0 || y % 2 == 0)
                map.set(x, y, code::Route);
        }
    }
    map.set(0, 0, code::Start);
    map.set(kSide - 1, kSide - 1, code::Goal);
    return {"forks", map.text()};
}

std::vector<GeneratedMap> generatedMaps() {
    return {serpentineMap(), spiralMap(), forkMap()};
}

ReadMap readGenerated(const GeneratedMap& map, const test::TempFolder& folder) {
    const auto path = folder.path() / (map.name + ".txt");
    writeFile(path, map.text);
    ReadMap read{std::make_unique<Grid>(), 0};
    read.width = readMap(
                     *read.grid, path, [](std::string_view) {}, [](int, int) {})
                     .width;
    return read;
}

} // namespace trasa::bench
