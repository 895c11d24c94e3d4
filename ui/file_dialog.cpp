#include "file_dialog.h"

#include "return_key.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLineEdit>
#include <QLocale>
#include <QScreen>
#include <QTreeView>

#include <memory>

namespace trasa {

namespace {

// Return with a typed name of a file, existing or not, in an existing folder confirms that file.
// Qt's dialog may still hold a folder selected in its list from the typing, as a folder with a
// one-character name is, and would then change into that folder, or do nothing, instead; and
// while its completer's list is shown, Return reaches the dialog not at all.
class TypedFileConfirms : public QObject {
    Q_OBJECT

public:
    TypedFileConfirms(QFileDialog& dialog, QLineEdit& name)
        : QObject(&dialog), dialog_(dialog), name_(name) {
        name.installEventFilter(this);
        if (name.completer() && name.completer()->popup())
            name.completer()->popup()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!isReturnPress(*event))
            return false;
        // A name picked in the completer's list is completed first, as usual.
        if (auto* list = qobject_cast<QAbstractItemView*>(watched);
            list && list->currentIndex().isValid())
            return false;
        const QString typed = name_.text();
        const QFileInfo file(dialog_.directory(), typed);
        const bool pattern = typed.contains(u'*') || typed.contains(u'?');
        if (typed.isEmpty() || pattern || file.isDir() || !file.dir().exists())
            return false;
        if (name_.completer() && name_.completer()->popup())
            name_.completer()->popup()->hide();
        for (QAbstractItemView* view : dialog_.findChildren<QAbstractItemView*>())
            if (view->selectionModel())
                view->selectionModel()->clearSelection();
        dialog_.selectFile(file.absoluteFilePath());
        // Through QDialog, where accepting is public: Qt's own checks still run, such as asking
        // before replacing a file.
        static_cast<QDialog&>(dialog_).accept();
        return true;
    }

private:
    QFileDialog& dialog_;
    QLineEdit& name_;
};

// Qt's list writes the sizes and dates in the system's language, whatever the program's; these
// take the program's own, Czech, as the names of the file types already do.
class LocalColumns : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override {
        auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
        if (!files || role != Qt::DisplayRole)
            return QIdentityProxyModel::data(index, role);
        const QModelIndex file = mapToSource(index);
        if (index.column() == kSize && !files->isDir(file))
            return size(files->size(file));
        if (index.column() == kDate)
            return QLocale().toString(files->lastModified(file), QLocale::ShortFormat);
        return QIdentityProxyModel::data(index, role);
    }

private:
    // Qt's Czech knows one form of "bytes" for every number.
    static QString size(qint64 bytes) {
        constexpr qint64 kKibibyte = 1024;
        if (bytes >= kKibibyte)
            return QLocale().formattedDataSize(bytes);
        const char* unit = bytes == 1 ? "bajt" : bytes >= 2 && bytes <= 4 ? "bajty" : "bajtů";
        return QStringLiteral("%1 %2").arg(bytes).arg(QString::fromUtf8(unit));
    }

    static constexpr int kSize = 1; // QFileSystemModel's columns
    static constexpr int kDate = 3;
};

// Qt's detail view gives the size, type and date columns fixed widths that cut their texts; they
// take the width of their texts whenever a folder has been listed.
void showWholeColumns(QFileDialog& dialog) {
    auto* files = dialog.findChild<QFileSystemModel*>();
    auto* details = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!files || !details)
        return;
    QObject::connect(files, &QFileSystemModel::directoryLoaded, details, [details] {
        for (int column = 1; column < details->model()->columnCount(); ++column)
            details->resizeColumnToContents(column);
    });
}

} // namespace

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
    dialog->setProxyModel(new LocalColumns(dialog.get()));
    if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        new TypedFileConfirms(*dialog, *name);
    dialog->resize(size_.boundedTo(dialog->screen()->availableSize()));
    showWholeColumns(*dialog);
    const int result = dialog->exec();
    size_ = dialog->size();
    if (result != QDialog::Accepted)
        return std::nullopt;
    lastConfirmed_ = dialog->selectedFiles().value(0);
    return QDir::toNativeSeparators(lastConfirmed_);
}

} // namespace trasa

#include "file_dialog.moc"
