#pragma once

#include <QObject>
#include <QSize>
#include <QWidget>

class QScrollBar;
class QWheelEvent;

namespace trasa {

// Scroll bars for a window made smaller than its controls, as on a small screen: they appear
// only while part of the controls is cut off, and move the controls together, so that every one
// of them can be reached. The view follows the focus that the keyboard moves, and the mouse wheel
// scrolls it wherever no control takes the wheel itself.
class CutWindowScroll : public QObject {
    Q_OBJECT

public:
    // `content`: the client size that holds all the controls.
    CutWindowScroll(QWidget& window, QSize content);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layOut();
    void scrollTo(QPoint offset);
    // Scrolls as little as brings `control` into the view; its top left where it is larger.
    void bringIntoView(const QWidget& control);
    bool scroll(const QWheelEvent& wheel);

    QWidget& window_;
    QSize content_;
    QScrollBar* horizontal_;
    QScrollBar* vertical_;
    QPoint offset_;
};

} // namespace trasa
