#include "circle.h"

#include <QPainter>

#include <algorithm>

namespace trasa {

Circle::Circle(QWidget* parent) : QWidget(parent) {}

void Circle::setBrushColor(const QColor& colour) {
    if (colour == brush_)
        return;
    brush_ = colour;
    update();
}

void Circle::paintEvent(QPaintEvent* /*event*/) {
    const int diameter = std::min(width(), height());
    QPainter painter(this);
    painter.setPen(Qt::black);
    painter.setBrush(brush_);
    // The outline is drawn to the right of and below the rectangle's edges, hence the - 1.
    painter.drawEllipse((width() - diameter) / 2, (height() - diameter) / 2, diameter - 1,
                        diameter - 1);
}

} // namespace trasa
