#pragma once

#include <QIcon>

namespace trasa {

// The window icon, from the PNGs of packaging/icons/, in the sizes that title bars and task bars
// ask for.
QIcon programIcon();

} // namespace trasa
