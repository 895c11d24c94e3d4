#include "line_selection.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimerEvent>

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace trasa {

namespace {

// A line of a text block: where it starts and where its text ends, before its line break.
struct Line {
    int start;
    int end;
};

Line lineAt(const QTextDocument& document, int position) {
    const QTextBlock block = document.findBlock(position);
    const QString text = block.text();
    const int offset = position - block.position();
    const qsizetype start =
        offset == 0 ? 0 : text.lastIndexOf(QChar::LineSeparator, offset - 1) + 1;
    qsizetype end = text.indexOf(QChar::LineSeparator, offset);
    if (end < 0)
        end = text.size();
    return {block.position() + static_cast<int>(start), block.position() + static_cast<int>(end)};
}

// Where the line ends with its line break: the next line's start, or the end of the text.
int endWithBreak(const QTextDocument& document, const Line& line) {
    return std::min(line.end + 1, document.characterCount() - 1);
}

// Where a move by a word from the cursor stops when every line is a block: where the memo's own
// move stops, but never past the line's end or start, and at a line end or start the other side
// of its line break.
int wordStop(const QTextCursor& cursor, bool forward) {
    const QTextDocument& document = *cursor.document();
    const int position = cursor.position();
    const Line line = lineAt(document, position);
    QTextCursor moved(cursor);
    if (forward) {
        if (position == line.end)
            return endWithBreak(document, line);
        moved.movePosition(QTextCursor::NextWord);
        return std::min(moved.position(), line.end);
    }
    if (position == line.start)
        return std::max(position - 1, 0);
    moved.movePosition(QTextCursor::PreviousWord);
    return std::max(moved.position(), line.start);
}

struct WordKey {
    QKeySequence::StandardKey key;
    bool forward;
    QTextCursor::MoveMode mode;
    bool deletes;
};

constexpr std::array kWordKeys{
    WordKey{QKeySequence::MoveToNextWord, true, QTextCursor::MoveAnchor, false},
    WordKey{QKeySequence::MoveToPreviousWord, false, QTextCursor::MoveAnchor, false},
    WordKey{QKeySequence::SelectNextWord, true, QTextCursor::KeepAnchor, false},
    WordKey{QKeySequence::SelectPreviousWord, false, QTextCursor::KeepAnchor, false},
    WordKey{QKeySequence::DeleteEndOfWord, true, QTextCursor::KeepAnchor, true},
    WordKey{QKeySequence::DeleteStartOfWord, false, QTextCursor::KeepAnchor, true},
};

bool isMouseEvent(QEvent::Type type) {
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
           type == QEvent::MouseButtonDblClick || type == QEvent::MouseMove;
}

bool sameSelection(const QTextCursor& one, const QTextCursor& other) {
    return one.anchor() == other.anchor() && one.position() == other.position();
}

// Where the memo's view stands.
struct View {
    int vertical;
    int horizontal;
};

View viewOf(const QPlainTextEdit& memo) {
    return {memo.verticalScrollBar()->value(), memo.horizontalScrollBar()->value()};
}

void restore(QPlainTextEdit& memo, const View& view) {
    memo.verticalScrollBar()->setValue(view.vertical);
    memo.horizontalScrollBar()->setValue(view.horizontal);
}

// Sets the memo's cursor without scrolling to it.
void setCursorInPlace(QPlainTextEdit& memo, const QTextCursor& cursor) {
    const View view = viewOf(memo);
    memo.setTextCursor(cursor);
    restore(memo, view);
}

} // namespace

LineSelection::LineSelection(QPlainTextEdit& memo) : QObject(&memo), memo_(memo) {
    memo.installEventFilter(this);
    memo.viewport()->installEventFilter(this);
}

bool LineSelection::eventFilter(QObject* watched, QEvent* event) {
    if (forwarding_)
        return false;
    if (watched != &memo_)
        return isMouseEvent(event->type()) && mouseEvent(static_cast<QMouseEvent&>(*event));
    if (event->type() == QEvent::KeyPress)
        return moveByWords(static_cast<QKeyEvent&>(*event));
    // Held outside the view, the button lets the memo scroll on a timer and extend the selection
    // to the mouse pointer.
    if (event->type() == QEvent::Timer && dragsLines()) {
        dragTo(memo_, *event, memo_.viewport()->mapFromGlobal(QCursor::pos()));
        return true;
    }
    return false;
}

void LineSelection::timerEvent(QTimerEvent* event) {
    if (event->timerId() == tripleClickTimer_.timerId())
        tripleClickTimer_.stop();
    else
        QObject::timerEvent(event);
}

bool LineSelection::moveByWords(const QKeyEvent& event) {
    const auto* key = std::find_if(kWordKeys.begin(), kWordKeys.end(),
                                   [&event](const WordKey& k) { return event.matches(k.key); });
    if (key == kWordKeys.end())
        return false;
    QTextCursor cursor = memo_.textCursor();
    // Deleting takes a selection whole, and a read-only memo keeps its text.
    if (key->deletes && (cursor.hasSelection() || memo_.isReadOnly()))
        return false;
    const int stop = wordStop(cursor, key->forward);
    QTextCursor own(cursor);
    own.movePosition(key->forward ? QTextCursor::NextWord : QTextCursor::PreviousWord);
    if (own.position() == stop)
        return false;
    cursor.setPosition(stop, key->mode);
    if (key->deletes)
        cursor.removeSelectedText();
    memo_.setTextCursor(cursor);
    return true;
}

bool LineSelection::mouseEvent(QMouseEvent& event) {
    switch (event.type()) {
    case QEvent::MouseButtonDblClick:
        if (event.button() == Qt::LeftButton) {
            tripleClickTimer_.start(QApplication::doubleClickInterval(), this);
            doubleClickPoint_ = event.position();
        }
        return false;
    case QEvent::MouseButtonPress: {
        lineStart_ = -1;
        if (event.button() != Qt::LeftButton || !tripleClickTimer_.isActive() ||
            (event.position() - doubleClickPoint_).manhattanLength() >=
                QApplication::startDragDistance())
            return false;
        const QTextDocument& document = *memo_.document();
        const QPoint at = doubleClickPoint_.toPoint();
        const Line line = lineAt(document, memo_.cursorForPosition(at).position());
        lineStart_ = line.start;
        lineEnd_ = endWithBreak(document, line);
        dragTo(*memo_.viewport(), event, at);
        return true;
    }
    case QEvent::MouseMove:
        if (!dragsLines() || !event.buttons().testFlag(Qt::LeftButton))
            return false;
        dragTo(*memo_.viewport(), event, event.position().toPoint());
        return true;
    case QEvent::MouseButtonRelease:
        if (!dragsLines() || event.button() != Qt::LeftButton)
            return false;
        dragTo(*memo_.viewport(), event, event.position().toPoint());
        lineStart_ = -1;
        return true;
    default:
        return false;
    }
}

void LineSelection::dragTo(QObject& receiver, QEvent& event, QPoint at) {
    const QTextCursor before = memo_.textCursor();
    const View view = viewOf(memo_);
    // Held outside the view, the button lets the memo scroll a step at a time.
    std::vector<std::pair<QScrollBar*, int>> steps;
    std::vector<QMetaObject::Connection> recorders;
    for (QScrollBar* bar : {memo_.verticalScrollBar(), memo_.horizontalScrollBar()})
        recorders.push_back(
            connect(bar, &QAbstractSlider::actionTriggered, this,
                    [&steps, bar](int action) { steps.emplace_back(bar, action); }));
    forward(receiver, event);
    for (const QMetaObject::Connection& recorder : recorders)
        disconnect(recorder);
    const bool press = event.type() == QEvent::MouseButtonPress;
    if (!press && event.type() != QEvent::MouseMove && sameSelection(memo_.textCursor(), before))
        return;

    // The memo has selected whole blocks and scrolled to show the selection's moving end. Lines
    // take the view as it was, then its steps, and only a triple click scrolls to its line's end.
    restore(memo_, view);
    const QTextDocument& document = *memo_.document();
    const Line line = lineAt(document, memo_.cursorForPosition(at).position());
    for (const auto& [bar, action] : steps)
        bar->triggerAction(static_cast<QAbstractSlider::SliderAction>(action));
    QTextCursor cursor = memo_.textCursor();
    if (line.start < lineStart_) {
        cursor.setPosition(lineEnd_);
        cursor.setPosition(line.start, QTextCursor::KeepAnchor);
    } else {
        cursor.setPosition(lineStart_);
        cursor.setPosition(endWithBreak(document, line), QTextCursor::KeepAnchor);
    }
    if (press)
        memo_.setTextCursor(cursor);
    else
        setCursorInPlace(memo_, cursor);
}

void LineSelection::forward(QObject& receiver, QEvent& event) {
    forwarding_ = true;
    QCoreApplication::sendEvent(&receiver, &event);
    forwarding_ = false;
}

} // namespace trasa
