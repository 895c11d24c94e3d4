#pragma once

#include <QString>

namespace trasa {

// The name with the extension (".txt") appended, unless it already ends in it in any case.
QString withExtension(const QString& name, const QString& extension);

} // namespace trasa
