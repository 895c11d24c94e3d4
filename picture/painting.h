#pragma once

#include "canvas.h"
#include "grid.h"

#include <QPoint>

#include <optional>

namespace trasa {

// The size of the picture the grid is painted on; the cell size comes from it.
inline constexpr int kPictureSize = 600;

// Paints the cells of columns and rows 1 to `width` (0 to 260) of the grid as coloured squares
// onto the canvas.
void paintMap(const Grid& grid, int width, Canvas& canvas);

// The cell that a painting at `width` drew at the picture's pixel; none outside the width x width
// cells.
std::optional<Position> cellAt(int width, QPoint pixel);

} // namespace trasa
