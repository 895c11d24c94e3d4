#pragma once

#include <QObject>
#include <QSize>
#include <QWidget>

class QScrollBar;

namespace trasa {

// Scroll bars for a window made smaller than its controls, as on a small screen: they appear
// only while part of the controls is cut off, and move the controls together, so that every one
// of them can be reached.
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

    QWidget& window_;
    QSize content_;
    QScrollBar* horizontal_;
    QScrollBar* vertical_;
    QPoint offset_;
};

} // namespace trasa
