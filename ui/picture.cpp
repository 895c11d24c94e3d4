/*
 * Creates the canvas on first use, at the widget's size then, and paints nothing before that.
 */
#include "picture.h"

#include <QPainter>

Picture::Picture(QWidget* parent) : QWidget(parent) {}

Canvas& Picture::canvas() {
    if (!canvas_) {
        canvas_.emplace(size());
    }
    return *canvas_;
}

void Picture::paintEvent(QPaintEvent* /*event*/) {
    if (canvas_) {
        QPainter(this).drawImage(0, 0, canvas_->image());
    }
}
