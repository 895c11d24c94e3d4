#include "Unit2.h"

#include "window_geometry.h"

#include <QKeyEvent>

TForm2* Form2 = nullptr;

TForm2::TForm2(QWidget* parent) : QDialog(parent) {
    setupUi(this);
    fitLabelsToText(*this);
    placeWindow(*this, {226, 126});
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(Button1); });
}

void TForm2::Button1Click(QObject* /*Sender*/) {
    close();
}

// The window has no cancel button, so Esc does not close it.
void TForm2::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape)
        event->ignore();
    else
        QDialog::keyPressEvent(event);
}
