#include "file_names.h"

namespace trasa {

QString withExtension(const QString& name, const QString& extension) {
    if (name.endsWith(extension, Qt::CaseInsensitive))
        return name;
    return name + extension;
}

} // namespace trasa
