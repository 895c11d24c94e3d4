#pragma once

#include "cell_tip.h"

#include <QObject>
#include <QRect>

#include <memory>

class QPainter;
class QWidget;

namespace trasa {

// The keyboard's way into a picture of painted cells: while the widget has the focus, a cursor
// marks one cell, the arrow keys move it, and its cell's tooltip is shown beside it and becomes
// the widget's accessible description, which a screen reader says as it changes. A click puts the
// cursor on the cell clicked. The Menu key and Shift+F10 open the widget's context menu at the
// cell.
class CellCursor : public QObject {
    Q_OBJECT

public:
    explicit CellCursor(QWidget& widget);

    // The cells shown; none before the first painting. The cursor stays inside them.
    void setCells(std::shared_ptr<const PaintedCells> cells);
    // How many of the widget's pixels a pixel of the painting takes each way.
    void setScale(int scale);

    // The cursor's cell in the widget's pixels; empty where there are no cells.
    QRect rect() const;
    // Draws the cursor where the widget has the focus.
    void paint(QPainter& painter) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void moveBy(int columns, int rows);
    void tell();
    int cellSize() const; // in the painting's pixels

    QWidget& widget_;
    std::shared_ptr<const PaintedCells> cells_;
    int scale_ = 1;
    Position cell_{1, 1};
    QString description_; // the widget's own, while the cursor's cell stands in for it
    bool tellOnRelease_ = false;
};

} // namespace trasa
