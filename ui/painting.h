#pragma once

#include "grid.h"
#include "picture.h"

// Paints the cells of columns and rows 1 to `width` (0 to 260) of the grid as coloured squares
// onto the picture's canvas, then has the picture shown anew.
void paintMap(const trasa::Grid& grid, int width, Picture& picture);
