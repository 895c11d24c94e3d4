#pragma once

#include <QFileDialog>
#include <QString>
#include <QWidget>

#include <optional>
#include <utility>

namespace trasa {

// What a file dialog chooses, and how.
struct FileDialogKind {
    QFileDialog::AcceptMode mode;
    QString nameFilter;
    // Added by the dialog to a name typed without one; none when empty.
    QString defaultSuffix = {};
    bool asksBeforeReplacing = false;
    // The system's default title when empty.
    QString title = {};
};

// A file dialog. Every use builds a fresh QFileDialog and destroys it afterwards, so that nothing
// of an earlier use, such as a browsed folder, a typed name or the completer's popup, is left over.
// Each use starts from the name last confirmed, none at first, and at the size the dialog last had,
// at first one that shows every column of a long name.
class FileDialog {
public:
    explicit FileDialog(FileDialogKind kind) : kind_(std::move(kind)) {}

    // The full path chosen, or nothing when the user cancels.
    std::optional<QString> run(QWidget* parent);

    // As if `file` had been confirmed in the dialog.
    void confirm(const QString& file) { lastConfirmed_ = file; }

private:
    FileDialogKind kind_;
    QString lastConfirmed_;
    QSize size_{800, 500};
};

} // namespace trasa
