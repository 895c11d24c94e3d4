#pragma once

#include "temp_files.h"

#include <QByteArray>
#include <QByteArrayList>

// A route winding right and left through `routeRows` rows of 259 cells, without a goal.
inline QByteArray serpentine(int routeRows) {
    constexpr int width = 259;
    QByteArrayList rows;
    for (int r = 0; r < routeRows; ++r) {
        if (r > 0) {
            const bool atRight = r % 2 == 1;
            rows.append(atRight ? QByteArray(width - 1, 'X') + ':'
                                : ':' + QByteArray(width - 1, 'X'));
        }
        rows.append(QByteArray(width, ':'));
    }
    rows[0][0] = 'S';
    return windowsText(rows);
}
