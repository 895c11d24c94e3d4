/*
 * Watches the events of one widget to keep a current cell, outline it and describe it. Arrow keys
 * and clicks change cell_ and ask for a repaint; nothing here calls paint(), which draws with
 * whatever painter it is handed. Arrow keys and focus gained by Tab only set tellOnRelease_, and
 * the next key release calls tell(). The widget's own description is kept while a cell's tip
 * replaces it, and put back when the focus leaves.
 */
#include "cell_cursor.h"

#include "painting.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QToolTip>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace trasa {

// The widget is also the parent, so the cursor is destroyed with it and the reference does not
// outlive it.
CellCursor::CellCursor(QWidget& widget) : QObject(&widget), widget_(widget) {
    widget.setFocusPolicy(Qt::StrongFocus);
    widget.installEventFilter(this);
}

void CellCursor::setCells(std::shared_ptr<const PaintedCells> cells) {
    cells_ = std::move(cells);
    // A move by nothing clamps the cursor to the new width: column 12 becomes 10 when the new
    // painting is 10 cells wide.
    moveBy(0, 0);
}

void CellCursor::setScale(int scale) {
    scale_ = scale;
}

int CellCursor::cellSize() const {
    // Rounded down, and 0 without cells; rect() turns that 0 into an empty rectangle, which
    // paint() and tell() check for.
    return cells_ && cells_->width > 0 ? kPictureSize / cells_->width : 0;
}

QRect CellCursor::rect() const {
    const int side = cellSize() * scale_;
    if (side == 0)
        return {};
    // Cells count from 1: with a side of 20, column 3 of row 2 starts at (40, 20).
    return {(cell_.x - 1) * side, (cell_.y - 1) * side, side, side};
}

void CellCursor::paint(QPainter& painter) const {
    const QRect cell = rect();
    if (!widget_.hasFocus() || cell.isEmpty())
        return;
    // Black around white shows on every colour of the painting.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::black, 1));
    // A 1-pixel outline reaches one pixel past the rectangle's size, hence the -1: a 20-pixel cell
    // is outlined on its pixels 0 to 19, and the white line below on 1 to 18.
    painter.drawRect(cell.adjusted(0, 0, -1, -1));
    if (cell.width() > 2) {
        painter.setPen(QPen(Qt::white, 1));
        painter.drawRect(cell.adjusted(1, 1, -2, -2));
    }
}

bool CellCursor::eventFilter(QObject* /*watched*/, QEvent* event) {
    switch (event->type()) {
    case QEvent::FocusIn: {
        const Qt::FocusReason reason = static_cast<const QFocusEvent&>(*event).reason();
        // Back from a menu, the cell is still told; the pointer has tooltips of its own.
        if (reason != Qt::PopupFocusReason) {
            // A popup leaves the cell's tip in place when it takes the focus, so saving again on
            // the way back would keep that tip as the widget's own description.
            description_ = widget_.accessibleDescription();
            if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)
                tellOnRelease_ = true;
            else if (reason != Qt::MouseFocusReason)
                tell();
        }
        widget_.update();
        return false;
    }
    case QEvent::FocusOut:
        if (static_cast<const QFocusEvent&>(*event).reason() != Qt::PopupFocusReason) {
            widget_.setAccessibleDescription(description_);
            QToolTip::hideText();
        }
        widget_.update();
        return false;
    case QEvent::MouseButtonPress: {
        const QPoint at = static_cast<const QMouseEvent&>(*event).position().toPoint();
        if (const auto cell = cells_ ? cellAt(cells_->width, at / scale_) : std::nullopt)
            cell_ = *cell;
        widget_.update();
        return false;
    }
    case QEvent::KeyPress: {
        const auto& key = static_cast<const QKeyEvent&>(*event);
        if (key.key() == Qt::Key_Menu ||
            (key.key() == Qt::Key_F10 && key.modifiers() == Qt::ShiftModifier)) {
            // Without cells the menu opens at the middle of the widget.
            const QPoint at = rect().isEmpty() ? widget_.rect().center() : rect().center();
            QContextMenuEvent menu(QContextMenuEvent::Keyboard, at, widget_.mapToGlobal(at));
            QCoreApplication::sendEvent(&widget_, &menu);
            return true;
        }
        // Arrows of the numeric keypad carry a modifier of their own and still count; with Shift,
        // Ctrl or Alt the key is left to the widget.
        if (key.modifiers() & ~Qt::KeypadModifier)
            return false;
        switch (key.key()) {
        case Qt::Key_Left:
            moveBy(-1, 0);
            break;
        case Qt::Key_Right:
            moveBy(1, 0);
            break;
        case Qt::Key_Up:
            moveBy(0, -1);
            break;
        case Qt::Key_Down:
            moveBy(0, 1);
            break;
        default:
            return false;
        }
        tellOnRelease_ = true;
        return true;
    }
    // Reading the flag clears it, so one move is told once. The release of the Tab that brought
    // the focus arrives here too.
    case QEvent::KeyRelease:
        // A tooltip goes at the release of any key, so it comes after it.
        if (std::exchange(tellOnRelease_, false))
            tell();
        return false;
    default:
        return false;
    }
}

void CellCursor::moveBy(int columns, int rows) {
    // One width bounds both directions. It is at least 1, so that without cells the cursor rests
    // at (1, 1) and the clamp's bounds stay in order.
    const int width = cells_ ? std::max(cells_->width, 1) : 1;
    cell_ = {std::clamp(cell_.x + columns, 1, width), std::clamp(cell_.y + rows, 1, width)};
    widget_.update();
}

void CellCursor::tell() {
    const QRect cell = rect();
    if (cell.isEmpty())
        return;
    // In a magnified picture the cell may lie outside the part shown.
    if (auto* area = qobject_cast<QScrollArea*>(
            widget_.parentWidget() ? widget_.parentWidget()->parentWidget() : nullptr))
        area->ensureVisible(cell.center().x(), cell.center().y(), cell.width() / 2 + 1,
                            cell.height() / 2 + 1);
    // A cell that is not empty implies that cells_ is set. The scrolling has to come first, as it
    // changes where mapToGlobal() puts the tip.
    const QString tip = cellTip(*cells_, cell.center() / scale_);
    QToolTip::showText(widget_.mapToGlobal(cell.bottomRight()), tip, &widget_);
    widget_.setAccessibleDescription(tip);
}

} // namespace trasa
