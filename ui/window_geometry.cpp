#include "window_geometry.h"

#include <QLabel>
#include <QWindow>

void placeWindow(QWidget& window, QPoint frameTopLeft) {
    window.move(frameTopLeft);
    window.winId();
    const QRect controls = window.childrenRect();
    const QSize holdingControls(controls.right() + 1 + controls.left(),
                                controls.bottom() + 1 + controls.top());
    window.resize(
        window.size().shrunkBy(window.windowHandle()->frameMargins()).expandedTo(holdingControls));
}

void fitLabelsToText(QWidget& window) {
    for (QLabel* label : window.findChildren<QLabel*>())
        label->adjustSize();
}
