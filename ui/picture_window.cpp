#include "picture_window.h"

#include "picture_menu.h"
#include "return_key.h"
#include "ui_picture_window.h"
#include "window_geometry.h"

#include <QKeyEvent>

#include <algorithm>

namespace trasa {

PictureWindow::PictureWindow(QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::PictureWindow>()) {
    ui_->setupUi(this);
    reportHeight_ = ui_->lbTrasa->height();
    // A main window's frame, with minimise and maximise buttons, rather than a dialog's.
    setWindowFlags(Qt::Window);
    fitLabelsToText(*this);
    letReturnPressButtons(*this);
    placeWindow(*this, {226, 126});
    installPictureMenu(*ui_->Image1);
    connect(ui_->Button1, &QPushButton::clicked, this, [this] { Button1Click(ui_->Button1); });
}

PictureWindow::~PictureWindow() = default;

ImageView& PictureWindow::picture() {
    return *ui_->Image1;
}

void PictureWindow::Button1Click(QObject* /*Sender*/) {
    close();
}

void PictureWindow::setRouteReport(const QString& report, int mapFindings) {
    QLabel& label = *ui_->lbTrasa;
    if (mapFindings == 0)
        label.setText(report);
    else
        label.setText(report +
                      QStringLiteral("\nUpozornění k mapě: %1 (podtržená místa ve výpisu mapy).")
                          .arg(mapFindings));
    // The findings line may need more than the box as drawn; the free space below takes it.
    label.resize(label.width(), std::max(reportHeight_, label.heightForWidth(label.width())));
}

// The window has no cancel button, so Esc does not close it.
void PictureWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape)
        event->ignore();
    else
        QDialog::keyPressEvent(event);
}

} // namespace trasa
