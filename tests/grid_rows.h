#pragma once

#include "grid.h"

#include <QByteArray>
#include <QByteArrayList>

// Draws the rows into the grid with their first cell at `origin`; returns the last "S" drawn,
// (0, 0) when there is none.
inline trasa::Position draw(trasa::Grid& grid, const QByteArrayList& rows,
                            trasa::Position origin = {1, 1}) {
    trasa::Position start;
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows[r].size(); ++c) {
            const trasa::Position cell{origin.x + c, origin.y + r};
            grid.set(cell, rows[r][c]);
            if (rows[r][c] == trasa::code::Start)
                start = cell;
        }
    }
    return start;
}

// `length` cells of row y, from column `from` on.
inline QByteArray cells(const trasa::Grid& grid, int y, int from = 1,
                        int length = trasa::kMaxIndex) {
    QByteArray row;
    for (int x = from; x < from + length; ++x)
        row.append(grid.at({x, y}));
    return row;
}

// Row y of a fresh grid, from column 0, after `text` has been drawn into it from column 1.
inline QByteArray freshRow(const QByteArray& text) {
    return QByteArray(1, '\0') + text + QByteArray(trasa::kMaxIndex - text.size(), '\0');
}

// All cells of row y, from column 0.
inline QByteArray wholeRow(const trasa::Grid& grid, int y) {
    return cells(grid, y, 0, trasa::kGridSize);
}
