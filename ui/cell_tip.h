#pragma once

#include "grid.h"
#include "map_checks.h"

#include <QPoint>
#include <QString>

class QHelpEvent;
class QWidget;

namespace trasa {

// The cells as a painting drew them: the grid at that moment and the width it was painted at,
// and the findings on the map.
struct PaintedCells {
    Grid grid;
    int width = 0;
    std::vector<MapFinding> findings = {};
};

// What the picture's pixel shows: "Řádek R, sloupec S: „c“ – meaning", and below it the text of
// each finding on the cell; empty outside the painted cells.
QString cellTip(const PaintedCells& painted, QPoint pixel);

// Answers a tooltip event of `widget` with the tip of the picture's pixel, or with none.
void showCellTip(QWidget& widget, const QHelpEvent& event, const PaintedCells* painted,
                 QPoint pixel);

} // namespace trasa
