#pragma once

#include "cell_tip.h"

#include <QDialog>
#include <QImage>
#include <QPoint>

#include <memory>

class QScrollArea;

namespace trasa {

class MagnifiedImage;

// A modal window that shows a picture magnified by a whole factor, each pixel a square of
// factor × factor pixels, without smoothing. Ctrl+wheel, +/− and the picture's menu change the
// factor; the scroll bars move the view. Hovering over a cell tells what it holds, and so does the
// keyboard's cell cursor, as in the picture.
class ZoomWindow : public QDialog {
    Q_OBJECT

public:
    static constexpr int kMinFactor = 1;
    static constexpr int kMaxFactor = 16;
    static constexpr int kStartFactor = 4;

    ZoomWindow(const QImage& picture, std::shared_ptr<const PaintedCells> cells,
               QWidget* parent = nullptr);

    int factor() const { return factor_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Keeps the picture's point under `anchor`, a point of the visible area, where it is.
    void setFactor(int factor, QPoint anchor);
    void showFactor();

    QScrollArea* area_;
    MagnifiedImage* image_;
    int factor_ = kStartFactor;
    int wheelTurned_ = 0; // eighths of a degree not yet used, from touchpads' small steps
};

} // namespace trasa
