#pragma once

#include "file_dialog.h"
#include "image_view.h"

#include <QAction>
#include <QObject>
#include <QString>

namespace trasa {

// The context menu of the picture: "Uložit obrázek…" (also Ctrl+S) saves it as PNG, "Zvětšit"
// magnifies it. Before the first painting there is no picture, and both are disabled.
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

} // namespace trasa
