#pragma once

#include "cell_codes.h"

#include <array>
#include <cstdint>

namespace trasa {

// Highest column and row index; index 0 is never a map cell.
inline constexpr int kMaxIndex = 260;
inline constexpr int kGridSize = kMaxIndex + 1;

struct Position {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(Position, Position) = default;
};

// The 261 x 261 map grid, all zero when created and when cleared.
class Grid {
public:
    void clear() { cells_.fill(0); }
    static bool contains(Position p) {
        return p.x >= 0 && p.x <= kMaxIndex && p.y >= 0 && p.y <= kMaxIndex;
    }
    char at(Position p) const { return cells_[index(p)]; }
    void set(Position p, char c) { cells_[index(p)] = c; }

private:
    static std::size_t index(Position p) {
        return static_cast<std::size_t>(p.y) * kGridSize + static_cast<std::size_t>(p.x);
    }
    std::array<char, kGridSize * kGridSize> cells_{};
};

} // namespace trasa
