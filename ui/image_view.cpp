#include "image_view.h"

#include <QPainter>

namespace trasa {

ImageView::ImageView(QWidget* parent) : QWidget(parent) {}

Canvas& ImageView::canvas() {
    if (!canvas_) {
        canvas_.emplace(size());
    }
    return *canvas_;
}

QImage ImageView::picture() const {
    return canvas_ ? canvas_->image() : QImage();
}

void ImageView::paintEvent(QPaintEvent* /*event*/) {
    if (canvas_) {
        QPainter(this).drawImage(0, 0, canvas_->image());
    }
}

} // namespace trasa
