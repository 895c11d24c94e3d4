#include "picture_menu.h"

#include "application.h"
#include "file_names.h"
#include "png_file.h"
#include "zoom_window.h"

#include <QEvent>
#include <QFileDialog>

PictureMenu::PictureMenu(ImageView& view)
    : QObject(&view), view_(view), save_(new QAction(QStringLiteral("Uložit obrázek…"), this)),
      magnify_(new QAction(QStringLiteral("Zvětšit"), this)) {
    save_->setShortcut(QKeySequence::Save);
    view.addAction(save_);
    view.addAction(magnify_);
    view.setContextMenuPolicy(Qt::ActionsContextMenu);
    view.installEventFilter(this);
    connect(save_, &QAction::triggered, this,
            [this] { TApplication::runHandler([this] { save(); }); });
    connect(magnify_, &QAction::triggered, this, [this] { magnify(); });
}

// The picture changes only while the window is hidden, so it is looked at whenever the window
// is shown and whenever the menu opens.
bool PictureMenu::eventFilter(QObject* /*watched*/, QEvent* event) {
    if (event->type() == QEvent::Show || event->type() == QEvent::ContextMenu) {
        const bool painted = !view_.picture().isNull();
        save_->setEnabled(painted);
        magnify_->setEnabled(painted);
    }
    return false;
}

void PictureMenu::save() {
    const QImage picture = view_.picture();
    QFileDialog dialog(view_.window(), QStringLiteral("Uložit obrázek"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(QStringLiteral("obrázky PNG (*.png)"));
    // Lets the dialog ask before it replaces the file that a plain name ends up as.
    dialog.setDefaultSuffix(QStringLiteral("png"));
    if (!lastSaved_.isEmpty())
        dialog.selectFile(lastSaved_);
    if (dialog.exec() != QDialog::Accepted)
        return;
    lastSaved_ = dialog.selectedFiles().value(0);
    savePng(picture, withExtension(lastSaved_, QStringLiteral(".png")));
}

void PictureMenu::magnify() {
    ZoomWindow window(view_.picture(), view_.window());
    window.exec();
}
