/*
 * Keeps a painted map as a bitmap and, beside it, the cells it was painted from, which the
 * tooltips and the cell cursor read.
 */
#include "image_view.h"

#include "painting.h"

#include <QHelpEvent>
#include <QPainter>

#include <utility>

namespace trasa {

ImageView::ImageView(QWidget* parent) : QWidget(parent), cursor_(new CellCursor(*this)) {}

Canvas& ImageView::canvas() {
    if (!canvas_) {
        canvas_.emplace(size());
    }
    return *canvas_;
}

QImage ImageView::picture() const {
    return canvas_ ? canvas_->image() : QImage();
}

void ImageView::paint(const Grid& grid, int width, std::vector<MapFinding> findings) {
    paintMap(grid, width, canvas());
    // Each painting makes a new constant snapshot, so whoever still holds the former one keeps it
    // unchanged.
    painted_ = std::make_shared<const PaintedCells>(PaintedCells{grid, width, std::move(findings)});
    cursor_->setCells(painted_);
    update();
}

bool ImageView::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    const auto& help = static_cast<const QHelpEvent&>(*event);
    showCellTip(*this, help, painted_.get(), help.pos());
    return true;
}

void ImageView::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    if (canvas_) {
        painter.drawImage(0, 0, canvas_->image());
    }
    // Drawn after the bitmap to lie on top of it, and onto the widget only, so picture() does not
    // contain it.
    cursor_->paint(painter);
}

} // namespace trasa
