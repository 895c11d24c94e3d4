#include "Unit2.h"

#include <QLabel>
#include <QWindow>

TForm2* Form2 = nullptr;

namespace {

// The stored size is the outer one. Where the window system knows its frame before the window
// is shown, the frame takes its share from the client area, but never so much that the controls
// stop fitting.
void fitOuterSize(QWidget& window) {
    window.winId();
    const QRect controls = window.childrenRect();
    window.resize(window.size()
                      .shrunkBy(window.windowHandle()->frameMargins())
                      .expandedTo(QSize(controls.right() + 1, controls.bottom() + 1)));
}

} // namespace

TForm2::TForm2(QWidget* parent) : QDialog(parent) {
    setupUi(this);
    for (QLabel* label : findChildren<QLabel*>()) {
        label->adjustSize();
    }
    fitOuterSize(*this);
    // setupUi applies only the stored size of a window; this places its frame's top-left corner.
    move(226, 126);
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(Button1); });
}

void TForm2::Button1Click(QObject* /*Sender*/) {
    close();
}
