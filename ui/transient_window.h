#pragma once

#include <QWidget>

namespace trasa {

// Makes `window` a transient of `owner`, so that window managers keep it above `owner` and
// minimise and restore the two together, while it keeps the frame of a main window.
void keepOver(QWidget& window, const QWidget& owner);

} // namespace trasa
