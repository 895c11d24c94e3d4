#pragma once

#include <QColor>
#include <QWidget>

namespace trasa {

// A legend circle: the largest circle that fits the widget, centred, with a black 1-pixel
// outline around the brush colour.
class Circle : public QWidget {
    Q_OBJECT

public:
    explicit Circle(QWidget* parent = nullptr);

    void setBrushColor(const QColor& colour);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor brush_ = Qt::white;
};

} // namespace trasa
