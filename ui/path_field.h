#pragma once

#include <QLineEdit>
#include <QString>

#include <filesystem>

namespace trasa {

// The exact path of the file that a path field shows. A name that is not valid text shows with
// replacement characters, which would lead to another file.
class PathField {
public:
    // Shows `shown` in the field and names the file `path`.
    void set(QLineEdit& field, const std::filesystem::path& path, const QString& shown);

    // The file that the field names. Text put into the field by other means names its file itself.
    std::filesystem::path path(const QLineEdit& field) const;

private:
    QString shown_;
    std::filesystem::path path_;
};

} // namespace trasa
