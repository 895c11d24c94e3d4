#pragma once

#include <QBasicTimer>
#include <QObject>
#include <QPoint>
#include <QPointF>

class QKeyEvent;
class QMouseEvent;
class QPlainTextEdit;

namespace trasa {

// Lets a memo whose text blocks hold several lines, parted by line separators (U+2028), select
// and move as if every line were a block of its own: a triple click selects one line with its
// line break, a drag after it extends the selection line by line, and moving or deleting by words
// stops at every line end and line start.
class LineSelection : public QObject {
public:
    explicit LineSelection(QPlainTextEdit& memo);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    bool moveByWords(const QKeyEvent& event);
    bool mouseEvent(QMouseEvent& event);
    // A step of a drag after a triple click, to the point `at` of the view.
    void dragTo(QObject& receiver, QEvent& event, QPoint at);
    // Lets the memo handle the event first, so that all else it does with it stays as it was.
    void forward(QObject& receiver, QEvent& event);
    bool dragsLines() const { return lineStart_ >= 0; }

    QPlainTextEdit& memo_;
    // A press soon after a double click and near it is a triple click, as the memo counts them.
    QBasicTimer tripleClickTimer_;
    QPointF doubleClickPoint_;
    // The line that a triple click selected, while its button is held: where it starts and where
    // it ends with its line break.
    int lineStart_ = -1;
    int lineEnd_ = -1;
    bool forwarding_ = false;
};

} // namespace trasa
