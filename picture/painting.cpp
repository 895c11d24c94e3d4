#include "painting.h"

#include <QtGlobal>

#include <optional>

namespace {

constexpr QRgb kMoneyGreen = qRgb(192, 220, 192);

// Cells without a colour of their own take the colours the cells before them left.
std::optional<QRgb> colourOf(char code) {
    switch (code) {
    case trasa::code::Road:
        return qRgb(0, 0, 255);
    case trasa::code::Route:
        return qRgb(0, 0, 128);
    case trasa::code::Goal:
        return qRgb(255, 0, 0);
    case trasa::code::Driven:
        return qRgb(255, 255, 255);
    case trasa::code::GoalEntry:
        return qRgb(255, 255, 0);
    case trasa::code::NoRoad:
        return kMoneyGreen;
    default:
        return std::nullopt;
    }
}

} // namespace

void paintMap(const trasa::Grid& grid, int width, Canvas& canvas) {
    Q_ASSERT(width >= 0 && width <= trasa::kMaxIndex);
    canvas.setBrushColor(kMoneyGreen);
    canvas.FillRect(0, 0, kPictureSize, kPictureSize);
    if (width == 0) {
        return;
    }
    const int size = kPictureSize / width;
    for (int r = 1; r <= width; ++r) {
        for (int t = 1; t <= width; ++t) {
            if (const auto colour = colourOf(grid.at({t, r}))) {
                canvas.setBrushColor(*colour);
                canvas.setPenColor(*colour);
            }
            canvas.Rectangle((t - 1) * size, (r - 1) * size, t * size, r * size);
        }
    }
}
