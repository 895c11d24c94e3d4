#pragma once

#include <QImage>
#include <QRgb>
#include <QSize>

namespace trasa {

// A bitmap with the brush and pen colours that drawing on it uses. Rectangles span the pixels
// from (x1, y1) to (x2 - 1, y2 - 1); the pen is always 1 pixel wide and solid.
class Canvas {
public:
    // A new canvas has a black pen and a white brush. Throws std::bad_alloc when there is no
    // memory for the bitmap.
    explicit Canvas(QSize size);

    const QImage& image() const { return image_; }

    void setBrushColor(QRgb colour) { brush_ = colour; }
    void setPenColor(QRgb colour) { pen_ = colour; }

    // FillRect and Rectangle keep the names of the canvas that the painting was written for. Both
    // throw std::bad_alloc when the bitmap, shared with a copy of image(), cannot be copied.
    // Fills the rectangle with the brush.
    void FillRect(int x1, int y1, int x2, int y2);
    // A pen outline on the rectangle's border pixels, the inside filled with the brush.
    void Rectangle(int x1, int y1, int x2, int y2);

private:
    // The part of a rectangle that lies on the bitmap; right and bottom are excluded.
    struct Area {
        int left;
        int top;
        int right;
        int bottom;
    };
    Area clip(int x1, int y1, int x2, int y2) const;
    QRgb* pixels();

    // The bitmap's accessors cost more than the few pixels of a small cell, hence the copies
    // of its size and row length.
    QSize size_;
    QImage image_;
    qsizetype stride_;
    QRgb pen_ = qRgb(0, 0, 0);
    QRgb brush_ = qRgb(255, 255, 255);
};

} // namespace trasa
