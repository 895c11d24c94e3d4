/*
 * Hands back the stored path while the field's text is unchanged.
 */
#include "path_field.h"

#include "file_names.h"

namespace trasa {

void PathField::set(QLineEdit& field, const std::filesystem::path& path, const QString& shown) {
    path_ = path;
    shown_ = shown;
    field.setText(shown);
}

std::filesystem::path PathField::path(const QLineEdit& field) const {
    const QString text = field.text();
    // A null QString equals an empty one, hence the isNull test.
    return !shown_.isNull() && text == shown_ ? path_ : toPath(text);
}

} // namespace trasa
