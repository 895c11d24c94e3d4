#include "canvas.h"

#include <algorithm>
#include <new>

namespace trasa {

Canvas::Canvas(QSize size)
    : size_(size), image_(size, QImage::Format_RGB32),
      stride_(image_.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb))) {
    // Qt gives a null image when it cannot allocate the bitmap.
    if (image_.isNull() && !size.isEmpty())
        throw std::bad_alloc();
    // Not QImage::fill: its AVX code leaves the upper halves of the vector registers in use, and
    // zlib's SSE code, which encodes the PNG next, then runs three times slower.
    FillRect(0, 0, size.width(), size.height());
}

void Canvas::FillRect(int x1, int y1, int x2, int y2) {
    const Area area = clip(x1, y1, x2, y2);
    QRgb* const bits = pixels();
    for (int y = area.top; y < area.bottom; ++y) {
        QRgb* const row = bits + y * stride_;
        std::fill(row + area.left, row + area.right, brush_);
    }
}

void Canvas::Rectangle(int x1, int y1, int x2, int y2) {
    const Area area = clip(x1, y1, x2, y2);
    QRgb* const bits = pixels();
    for (int y = area.top; y < area.bottom; ++y) {
        QRgb* const row = bits + y * stride_;
        std::fill(row + area.left, row + area.right, y == y1 || y == y2 - 1 ? pen_ : brush_);
        if (area.left == x1) {
            row[x1] = pen_;
        }
        if (area.right == x2) {
            row[x2 - 1] = pen_;
        }
    }
}

Canvas::Area Canvas::clip(int x1, int y1, int x2, int y2) const {
    Area area{std::max(x1, 0), std::max(y1, 0), std::min(x2, size_.width()),
              std::min(y2, size_.height())};
    if (area.left >= area.right) {
        area.bottom = area.top;
    }
    return area;
}

// One call per drawing call: it detaches the bitmap from copies of image() handed out earlier.
QRgb* Canvas::pixels() {
    uchar* const bits = image_.bits();
    // A detach that finds no memory leaves no bitmap.
    if (bits == nullptr && !size_.isEmpty())
        throw std::bad_alloc();
    return reinterpret_cast<QRgb*>(bits);
}

} // namespace trasa
