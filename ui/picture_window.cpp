#include "picture_window.h"

#include "picture_menu.h"
#include "return_key.h"
#include "window_geometry.h"

#include <QKeyEvent>

namespace trasa {

PictureWindow* Form2 = nullptr;

PictureWindow::PictureWindow(QWidget* parent) : QDialog(parent) {
    setupUi(this);
    // A main window's frame, with minimise and maximise buttons, rather than a dialog's.
    setWindowFlags(Qt::Window);
    fitLabelsToText(*this);
    letReturnPressButtons(*this);
    placeWindow(*this, {226, 126});
    new PictureMenu(*Image1);
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(Button1); });
}

void PictureWindow::Button1Click(QObject* /*Sender*/) {
    close();
}

void PictureWindow::setRouteReport(const QString& report) {
    lbTrasa->setText(report);
}

// The window has no cancel button, so Esc does not close it.
void PictureWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape)
        event->ignore();
    else
        QDialog::keyPressEvent(event);
}

} // namespace trasa
