#include "picture_menu.h"

#include "application.h"
#include "file_dialog.h"
#include "file_names.h"
#include "os_file.h"
#include "png_file.h"
#include "zoom_window.h"

#include <QAction>
#include <QEvent>
#include <QObject>
#include <QString>

namespace trasa {

namespace {

class PictureMenu : public QObject {
    Q_OBJECT

public:
    explicit PictureMenu(ImageView& view);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void save();
    void magnify();

    ImageView& view_;
    QAction* save_;
    QAction* magnify_;
    FileDialog saveDialog_;
};

PictureMenu::PictureMenu(ImageView& view)
    : QObject(&view), view_(view), save_(new QAction(QStringLiteral("Uložit obrázek…"), this)),
      magnify_(new QAction(QStringLiteral("Zvětšit"), this)),
      // The dialog adds ".png" itself, so that it can ask before replacing the file a plain name
      // ends up as.
      saveDialog_({.mode = QFileDialog::AcceptSave,
                   .nameFilter = QStringLiteral("obrázky PNG (*.png)"),
                   .defaultSuffix = QStringLiteral("png"),
                   .asksBeforeReplacing = true,
                   .title = QStringLiteral("Uložit obrázek")}) {
    save_->setShortcut(QKeySequence::Save);
    magnify_->setShortcuts(QKeySequence::ZoomIn);
    view.addAction(save_);
    view.addAction(magnify_);
    view.setContextMenuPolicy(Qt::ActionsContextMenu);
    view.installEventFilter(this);
    connect(save_, &QAction::triggered, this,
            [this] { Application::runHandler([this] { save(); }); });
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
    if (const auto file = saveDialog_.run(view_.window())) {
        const std::filesystem::path path = withExtension(toPath(*file), ".png");
        removeStaleTemporaryFiles({path});
        savePng(picture, path);
    }
}

void PictureMenu::magnify() {
    ZoomWindow window(view_.picture(), view_.paintedCells(), view_.window());
    window.exec();
}

} // namespace

void installPictureMenu(ImageView& view) {
    new PictureMenu(view); // owned by the view
}

} // namespace trasa

#include "picture_menu.moc"
