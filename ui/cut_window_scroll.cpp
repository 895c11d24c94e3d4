#include "cut_window_scroll.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

namespace trasa {

namespace {

// Pixels an arrow of a bar moves the controls, about a line of text.
constexpr int kStep = 20;
// The wheel's turn for one step of most mice, in eighths of a degree.
constexpr int kNotch = 120;

// The change of an offset that brings the span [low, high) into [0, visible): none where it lies
// inside; its low end at 0 where it is larger.
int into(int low, int high, int visible) {
    if (low < 0)
        return low;
    if (high > visible)
        return std::min(high - visible, low);
    return 0;
}

} // namespace

CutWindowScroll::CutWindowScroll(QWidget& window, QSize content)
    : QObject(&window), window_(window), content_(content),
      horizontal_(new QScrollBar(Qt::Horizontal, &window)),
      vertical_(new QScrollBar(Qt::Vertical, &window)) {
    horizontal_->setObjectName(QStringLiteral("cutWindowHorizontalScroll"));
    vertical_->setObjectName(QStringLiteral("cutWindowVerticalScroll"));
    horizontal_->setAccessibleName(QStringLiteral("Posun okna vodorovně"));
    vertical_->setAccessibleName(QStringLiteral("Posun okna svisle"));
    for (QScrollBar* bar : {horizontal_, vertical_}) {
        bar->hide();
        bar->setFocusPolicy(Qt::NoFocus);
        bar->setSingleStep(kStep);
        connect(bar, &QScrollBar::valueChanged, this, [this] {
            scrollTo({horizontal_->value(), vertical_->value()});
        });
    }
    window.installEventFilter(this);
    // The controls are all there by now, made from the window's form.
    for (QWidget* control : window.findChildren<QWidget*>())
        control->installEventFilter(this);
    layOut();
}

bool CutWindowScroll::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &window_) {
        // The focus that the keyboard moves; a click, or the window's first focus, leaves the
        // view where it is.
        if (event->type() == QEvent::FocusIn) {
            const Qt::FocusReason reason = static_cast<const QFocusEvent&>(*event).reason();
            if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                reason == Qt::ShortcutFocusReason)
                bringIntoView(static_cast<const QWidget&>(*watched));
        }
        return false;
    }
    if (event->type() == QEvent::Resize)
        layOut();
    // A wheel turned over a control that does not scroll itself ends up here.
    if (event->type() == QEvent::Wheel)
        return scroll(static_cast<const QWheelEvent&>(*event));
    return false;
}

void CutWindowScroll::layOut() {
    const QSize window = window_.size();
    const int thickness = vertical_->sizeHint().width();
    const int height = horizontal_->sizeHint().height();
    // Each bar takes room from the other direction.
    bool needsVertical = window.height() < content_.height();
    const bool needsHorizontal =
        window.width() - (needsVertical ? thickness : 0) < content_.width();
    needsVertical = window.height() - (needsHorizontal ? height : 0) < content_.height();
    const QSize visible(window.width() - (needsVertical ? thickness : 0),
                        window.height() - (needsHorizontal ? height : 0));

    horizontal_->setGeometry(0, visible.height(), visible.width(), height);
    horizontal_->setRange(0, needsHorizontal ? content_.width() - visible.width() : 0);
    horizontal_->setPageStep(visible.width());
    horizontal_->setVisible(needsHorizontal);
    vertical_->setGeometry(visible.width(), 0, thickness, visible.height());
    vertical_->setRange(0, needsVertical ? content_.height() - visible.height() : 0);
    vertical_->setPageStep(visible.height());
    vertical_->setVisible(needsVertical);
    horizontal_->raise();
    vertical_->raise();
    scrollTo({horizontal_->value(), vertical_->value()});
}

void CutWindowScroll::bringIntoView(const QWidget& control) {
    const QRect place(control.mapTo(&window_, QPoint(0, 0)), control.size());
    // The bars span the visible part, shown or not.
    horizontal_->setValue(horizontal_->value() +
                          into(place.left(), place.right() + 1, horizontal_->width()));
    vertical_->setValue(vertical_->value() +
                        into(place.top(), place.bottom() + 1, vertical_->height()));
}

bool CutWindowScroll::scroll(const QWheelEvent& wheel) {
    if (horizontal_->isHidden() && vertical_->isHidden())
        return false;
    QPoint turned = wheel.angleDelta();
    // A wheel that turns only one way scrolls a window cut off only in the other direction.
    if (vertical_->isHidden() && turned.x() == 0)
        turned = {turned.y(), 0};
    const int pixels = QApplication::wheelScrollLines() * kStep;
    horizontal_->setValue(horizontal_->value() - turned.x() * pixels / kNotch);
    vertical_->setValue(vertical_->value() - turned.y() * pixels / kNotch);
    return true;
}

void CutWindowScroll::scrollTo(QPoint offset) {
    const QPoint by = offset_ - offset;
    if (by.isNull())
        return;
    offset_ = offset;
    for (QWidget* control : window_.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (control != horizontal_ && control != vertical_)
            control->move(control->pos() + by);
}

} // namespace trasa
