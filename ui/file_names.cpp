#include "file_names.h"

QString withExtension(const QString& name, const QString& extension) {
    if (name.endsWith(extension, Qt::CaseInsensitive))
        return name;
    return name + extension;
}
