#pragma once

#include "winding_map.h"

#include <QByteArray>

// A route winding right and left through `routeRows` rows of 259 cells, without a goal; 130 rows
// fill the grid and more than any write buffer.
inline QByteArray serpentine(int routeRows) {
    return QByteArray::fromStdString(trasa::test::windingMap(routeRows, 259));
}
