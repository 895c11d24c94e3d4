#include "file_dialog.h"

#include <QDir>
#include <QFileInfo>

#include <memory>

namespace trasa {

std::optional<QString> FileDialog::run(QWidget* parent) {
    const auto dialog = std::make_unique<QFileDialog>(parent, kind_.title);
    dialog->setAcceptMode(kind_.mode);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setOption(QFileDialog::DontConfirmOverwrite, !kind_.asksBeforeReplacing);
    dialog->setNameFilter(kind_.nameFilter);
    dialog->setDefaultSuffix(kind_.defaultSuffix);
    // Qt restores the folder and the history of earlier dialogs, even of earlier programs; this
    // dialog starts from its own last confirmed name only.
    if (lastConfirmed_.isEmpty()) {
        dialog->setDirectory(QDir::currentPath());
    } else {
        dialog->setDirectory(QFileInfo(lastConfirmed_).absolutePath());
        dialog->selectFile(lastConfirmed_);
    }
    dialog->setHistory({});
    if (dialog->exec() != QDialog::Accepted)
        return std::nullopt;
    lastConfirmed_ = dialog->selectedFiles().value(0);
    return QDir::toNativeSeparators(lastConfirmed_);
}

} // namespace trasa
