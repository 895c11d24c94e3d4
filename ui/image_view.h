#pragma once

#include "canvas.h"
#include "cell_cursor.h"
#include "cell_tip.h"

#include <QWidget>

#include <memory>
#include <optional>

namespace trasa {

// The image control: empty until its canvas is first asked for, then it shows the canvas's
// bitmap unscaled at its top-left corner. Hovering over a painted cell tells what it holds, and so
// does the keyboard's cell cursor.
class ImageView : public QWidget {
    Q_OBJECT

public:
    explicit ImageView(QWidget* parent = nullptr);

    // The first access gives the picture a bitmap of its own size; later ones return the same.
    Canvas& canvas();
    // The picture shown; a null image before the first painting.
    QImage picture() const;

    // Paints the grid's width x width cells onto the canvas and shows them; the grid as painted
    // and the map's findings are kept for the tooltips, whatever happens to the grid later.
    void paint(const Grid& grid, int width, std::vector<MapFinding> findings = {});
    // None before the first painting.
    std::shared_ptr<const PaintedCells> paintedCells() const { return painted_; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<Canvas> canvas_;
    std::shared_ptr<const PaintedCells> painted_;
    CellCursor* cursor_; // owned by the widget
};

} // namespace trasa
