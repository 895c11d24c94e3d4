#pragma once

#include <QColor>
#include <QWidget>

namespace trasa {

// A legend circle: the largest circle that fits the widget, centred, with a black 1-pixel
// outline around the brush colour.
class Circle : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QColor brushColor READ brushColor WRITE setBrushColor NOTIFY brushColorChanged)

public:
    explicit Circle(QWidget* parent = nullptr);

    QColor brushColor() const { return brush_; }
    void setBrushColor(const QColor& colour);

signals:
    void brushColorChanged(const QColor& colour);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor brush_ = Qt::white;
};

} // namespace trasa
