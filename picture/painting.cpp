#include "painting.h"

#include <QtGlobal>

#include <array>
#include <optional>

namespace trasa {

namespace {

constexpr QRgb toQRgb(Rgb colour) {
    return qRgb(colour.red, colour.green, colour.blue);
}

// The picture's ground is the colour of no road.
constexpr QRgb kBackground = toQRgb(*findCellCode(code::NoRoad)->colour);

// Cells without a colour of their own take the colours the cells before them left.
struct CellColour {
    QRgb rgb = 0;
    bool own = false;
};

constexpr std::array<CellColour, 256> colourTable() {
    std::array<CellColour, 256> table{};
    for (const CellCode& cell : kCellCodes) {
        if (cell.colour)
            table[static_cast<unsigned char>(cell.byte)] = {toQRgb(*cell.colour), true};
    }
    return table;
}

constexpr std::array<CellColour, 256> kColours = colourTable();

// The side of one cell in pixels, the remainder of the picture left over.
int cellSize(int width) {
    return kPictureSize / width;
}

} // namespace

void paintMap(const Grid& grid, int width, Canvas& canvas) {
    Q_ASSERT(width >= 0 && width <= kMaxIndex);
    canvas.setBrushColor(kBackground);
    canvas.FillRect(0, 0, kPictureSize, kPictureSize);
    if (width == 0) {
        return;
    }
    const int size = cellSize(width);
    const auto colourAt = [&grid](int t, int r) -> const CellColour& {
        return kColours[static_cast<unsigned char>(grid.at({t, r}))];
    };
    // Until a cell sets the colours, the pen may differ from the brush. From then on both are
    // the colour last set, so a run of cells that keep it is painted as one rectangle, with the
    // same pixels as a rectangle per cell.
    std::optional<QRgb> colours;
    for (int r = 1; r <= width; ++r) {
        for (int t = 1; t <= width;) {
            const int first = t;
            if (const CellColour& colour = colourAt(t, r); colour.own) {
                canvas.setBrushColor(colour.rgb);
                canvas.setPenColor(colour.rgb);
                colours = colour.rgb;
            }
            ++t;
            while (colours && t <= width && (!colourAt(t, r).own || colourAt(t, r).rgb == *colours))
                ++t;
            canvas.Rectangle((first - 1) * size, (r - 1) * size, (t - 1) * size, r * size);
        }
    }
}

std::optional<Position> cellAt(int width, QPoint pixel) {
    if (width == 0 || pixel.x() < 0 || pixel.y() < 0)
        return std::nullopt;
    const int size = cellSize(width);
    const Position cell{pixel.x() / size + 1, pixel.y() / size + 1};
    if (cell.x > width || cell.y > width)
        return std::nullopt;
    return cell;
}

} // namespace trasa
