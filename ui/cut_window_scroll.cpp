#include "cut_window_scroll.h"

#include <QEvent>
#include <QScrollBar>

namespace trasa {

namespace {

// Pixels an arrow of a bar moves the controls, about a line of text.
constexpr int kStep = 20;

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
    layOut();
}

bool CutWindowScroll::eventFilter(QObject* /*watched*/, QEvent* event) {
    if (event->type() == QEvent::Resize)
        layOut();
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
