#pragma once

#include <QString>
#include <QWidget>

#include <functional>

namespace trasa {

// Lets a local file dropped anywhere on `window` be handed to `dropped`; of several files the
// first counts. Other drops of addresses are refused; plain text still goes where a control takes
// it.
void installFileDrop(QWidget& window, std::function<void(const QString&)> dropped);

} // namespace trasa
