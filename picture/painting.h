#pragma once

#include "canvas.h"
#include "grid.h"

namespace trasa {

// The size of the picture the grid is painted on; the cell size comes from it.
inline constexpr int kPictureSize = 600;

// Paints the cells of columns and rows 1 to `width` (0 to 260) of the grid as coloured squares
// onto the canvas.
void paintMap(const Grid& grid, int width, Canvas& canvas);

} // namespace trasa
