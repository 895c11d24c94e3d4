#pragma once

#include <QFileDialog>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

// A file dialog for choosing a text file. Every use builds a fresh QFileDialog and destroys it
// afterwards, so that nothing of an earlier use, such as a browsed folder, a typed name or the
// completer's popup, is left over. Each use starts from the name last confirmed, none at first.
class FileDialog {
public:
    explicit FileDialog(QFileDialog::AcceptMode mode) : mode_(mode) {}

    // The full path chosen, or nothing when the user cancels.
    std::optional<QString> run(QWidget* parent);

    // As if `file` had been confirmed in the dialog.
    void confirm(const QString& file) { lastConfirmed_ = file; }

    // The dialog of the use in progress; none between uses.
    QFileDialog* current() const { return current_; }

private:
    QFileDialog::AcceptMode mode_;
    QString lastConfirmed_;
    QPointer<QFileDialog> current_;
};
