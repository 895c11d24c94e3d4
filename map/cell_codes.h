#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace trasa {

// Cell codes: the first five come from the map file, the last two are written by the trace.
namespace code {
inline constexpr char NoRoad = 'X';
inline constexpr char Road = '.';
inline constexpr char Route = ':';
inline constexpr char Start = 'S';
inline constexpr char Goal = 'C';
inline constexpr char Driven = 'N';
inline constexpr char GoalEntry = 'Q';
} // namespace code

struct Rgb {
    int red = 0;
    int green = 0;
    int blue = 0;
    friend bool operator==(Rgb, Rgb) = default;
};

// What the picture makes of a cell code. The codes with a colour are the legend's entries; a
// code without one is painted in the colours the cells before it left.
struct CellCode {
    char byte = 0;
    std::optional<Rgb> colour;
    std::string_view text; // UTF-8: the legend's text, and the meaning in the cell's tooltip
};

// The legend's entries from top to bottom, then the start.
inline constexpr std::array<CellCode, 7> kCellCodes{{
    {code::NoRoad, Rgb{192, 220, 192}, "Není silnice"},
    {code::Road, Rgb{0, 0, 255}, "Silnice"},
    {code::Route, Rgb{0, 0, 128}, "Bezpečná a pomalá trasa"},
    {code::Driven, Rgb{255, 255, 255}, "Projetá trasa"},
    {code::Goal, Rgb{255, 0, 0}, "Cíl"},
    {code::GoalEntry, Rgb{255, 255, 0}, "Místo vstupu do cíle"},
    {code::Start, std::nullopt, "Start"},
}};

// The table's row of the byte; none for a byte that is no cell code.
constexpr const CellCode* findCellCode(char byte) {
    for (const CellCode& cell : kCellCodes) {
        if (cell.byte == byte)
            return &cell;
    }
    return nullptr;
}

} // namespace trasa
