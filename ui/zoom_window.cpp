/*
 * Shows a picture enlarged by a whole factor inside a scroll area. Keys, menu actions and Ctrl
 * with the wheel all lead to ZoomWindow::setFactor, which clamps the factor, has showFactor resize
 * the image widget, and then scrolls so that the picture point under the anchor stays in place.
 * The image widget divides widget coordinates by the same factor to find picture pixels, for
 * painting and for tool tips alike.
 */
#include "zoom_window.h"

#include "cell_cursor.h"

#include <QAction>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <utility>

namespace trasa {

// The picture drawn pixel by pixel as squares; only the part that needs painting is drawn.
class MagnifiedImage : public QWidget {
    Q_OBJECT

public:
    MagnifiedImage(const QImage& picture, std::shared_ptr<const PaintedCells> cells)
        : picture_(picture), cells_(std::move(cells)), cursor_(new CellCursor(*this)) {
        cursor_->setCells(cells_);
    }

    void setFactor(int factor) {
        factor_ = factor;
        cursor_->setScale(factor);
        setFixedSize(picture_.size() * factor);
        update();
    }

protected:
    bool event(QEvent* event) override {
        if (event->type() != QEvent::ToolTip)
            return QWidget::event(event);
        const auto& help = static_cast<const QHelpEvent&>(*event);
        showCellTip(*this, help, cells_.get(), help.pos() / factor_);
        return true;
    }

    void paintEvent(QPaintEvent* event) override {
        const QRect wanted = event->rect();
        // Rounds out to whole squares: at factor 4, a strip from x 5 to 10 covers picture columns
        // 1 and 2, drawn at x 4 to 11.
        const QRect source = QRect(QPoint(wanted.left() / factor_, wanted.top() / factor_),
                                   QPoint(wanted.right() / factor_, wanted.bottom() / factor_)) &
                             picture_.rect();
        const QRect target(source.topLeft() * factor_, source.size() * factor_);
        QPainter painter(this);
        painter.drawImage(target, picture_, source);
        cursor_->paint(painter);
    }

private:
    QImage picture_;
    std::shared_ptr<const PaintedCells> cells_;
    int factor_ = 1;
    CellCursor* cursor_; // owned by the widget
};

ZoomWindow::ZoomWindow(const QImage& picture, std::shared_ptr<const PaintedCells> cells,
                       QWidget* parent)
    : QDialog(parent), area_(new QScrollArea(this)),
      image_(new MagnifiedImage(picture, std::move(cells))) {
    // The scroll area takes ownership of the image widget, which was made without a parent.
    area_->setWidget(image_);
    area_->setBackgroundRole(QPalette::Dark);
    // The keyboard goes to the picture, whose cell cursor scrolls the view.
    area_->setFocusPolicy(Qt::NoFocus);
    image_->setAccessibleName(QStringLiteral("Zvětšený obrázek mapy"));
    const auto change = [this](const QString& text, int by) {
        auto* action = new QAction(text, image_);
        connect(action, &QAction::triggered, this,
                [this, by] { setFactor(factor_ + by, area_->viewport()->rect().center()); });
        image_->addAction(action);
    };
    change(QStringLiteral("Zvětšit (+)"), 1);
    change(QStringLiteral("Zmenšit (−)"), -1);
    image_->setContextMenuPolicy(Qt::ActionsContextMenu);
    // Wheel events reach the viewport first, so Ctrl with the wheel has to be caught there before
    // it scrolls the area.
    area_->viewport()->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(area_);
    // Called directly, since setFactor returns early when the factor does not change.
    showFactor();
    resize(800, 800);
}

void ZoomWindow::keyPressEvent(QKeyEvent* event) {
    const QPoint centre = area_->viewport()->rect().center();
    switch (event->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal: // + without Shift on many keyboards
        setFactor(factor_ + 1, centre);
        break;
    case Qt::Key_Minus:
        setFactor(factor_ - 1, centre);
        break;
    default:
        QDialog::keyPressEvent(event);
    }
}

bool ZoomWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Wheel)
        return QDialog::eventFilter(watched, event);
    auto* wheel = static_cast<QWheelEvent*>(event);
    if (!wheel->modifiers().testFlag(Qt::ControlModifier))
        return QDialog::eventFilter(watched, event);
    constexpr int kNotch = 120;
    // Small turns add up until they make a notch: 50 and then 100 give 150, which is one step with
    // 30 left over. Division truncates towards zero, so turning the other way works alike.
    wheelTurned_ += wheel->angleDelta().y();
    const int steps = wheelTurned_ / kNotch;
    wheelTurned_ -= steps * kNotch;
    setFactor(factor_ + steps, wheel->position().toPoint());
    return true;
}

void ZoomWindow::setFactor(int factor, QPoint anchor) {
    factor = std::clamp(factor, kMinFactor, kMaxFactor);
    if (factor == factor_)
        return;
    QScrollBar* horizontal = area_->horizontalScrollBar();
    QScrollBar* vertical = area_->verticalScrollBar();
    // The picture point under the anchor, in unscaled pixels. Scrolled to 100 with the anchor at
    // 50, factor 2 gives 75; at factor 3 the bar then goes to 75 × 3 − 50 = 175.
    const QPointF point =
        QPointF(horizontal->value() + anchor.x(), vertical->value() + anchor.y()) / factor_;
    factor_ = factor;
    // Must come before the scrolling, as a scroll bar limits its value to the range it has at that
    // moment. Near the picture's edges that limit also lets the point drift from the anchor.
    showFactor();
    horizontal->setValue(qRound(point.x() * factor_ - anchor.x()));
    vertical->setValue(qRound(point.y() * factor_ - anchor.y()));
}

void ZoomWindow::showFactor() {
    image_->setFactor(factor_);
    setWindowTitle(QStringLiteral("Zvětšení %1×").arg(factor_));
}

} // namespace trasa

#include "zoom_window.moc"
