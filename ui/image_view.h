#pragma once

#include "canvas.h"

#include <QWidget>

#include <optional>

namespace trasa {

// The image control: empty until its canvas is first asked for, then it shows the canvas's
// bitmap unscaled at its top-left corner.
class ImageView : public QWidget {
    Q_OBJECT

public:
    explicit ImageView(QWidget* parent = nullptr);

    // The first access gives the picture a bitmap of its own size; later ones return the same.
    Canvas& canvas();
    // The picture shown; a null image before the first painting.
    QImage picture() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<Canvas> canvas_;
};

} // namespace trasa
