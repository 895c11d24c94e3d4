#pragma once

#include "grid.h"

#include <QPoint>
#include <QString>

class QHelpEvent;
class QWidget;

namespace trasa {

// The cells as a painting drew them: the grid at that moment and the width it was painted at.
struct PaintedCells {
    Grid grid;
    int width = 0;
};

// What the picture's pixel shows: "Řádek R, sloupec S: „c“ – meaning"; empty outside the painted
// cells.
QString cellTip(const PaintedCells& painted, QPoint pixel);

// Answers a tooltip event of `widget` with the tip of the picture's pixel, or with none.
void showCellTip(QWidget& widget, const QHelpEvent& event, const PaintedCells* painted,
                 QPoint pixel);

} // namespace trasa
