#include "move_list.h"

#include "cp1250.h"

#include <QApplication>
#include <QCursor>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimerEvent>

#include <algorithm>
#include <array>
#include <limits>
#include <utility>
#include <vector>

namespace trasa {

namespace {

// The width at which the memo's layout breaks lines: its viewport's, when it wraps.
qreal lineWidthOf(const QPlainTextEdit& memo) {
    if (memo.lineWrapMode() == QPlainTextEdit::NoWrap)
        return std::numeric_limits<qreal>::infinity();
    return memo.viewport()->width() - 2 * memo.document()->documentMargin();
}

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

MemoLines::MemoLines(QPlainTextEdit& memo, int linesPerBlock, ViewScroll scroll, Glyphs glyphs)
    : memo_(memo), linesPerBlock_(linesPerBlock), scroll_(scroll), glyphs_(glyphs),
      lineWidth_(lineWidthOf(memo)),
      characterWidth_(QFontMetricsF(memo.document()->defaultFont()).maxWidth()) {}

MemoLines::~MemoLines() {
    if (blockLines_.empty())
        return;
    QTextDocument& document = *memo_.document();
    QTextCursor cursor(&document);
    // One edit, so that the layout hears of the new blocks only after their line counts are set.
    // Undoing it puts the caret where the edit began: at the start, as after appendPlainText.
    cursor.beginEditBlock();
    cursor.movePosition(QTextCursor::End);
    if (!document.isEmpty())
        cursor.insertBlock();
    QTextBlock block = cursor.block();
    cursor.insertText(text_);
    // The layout counts a block that it has not laid out yet as one line, and the scroll bar
    // counts with it.
    for (const int lines : blockLines_) {
        block.setLineCount(lines);
        if (glyphs_ == Glyphs::Kept)
            block.layout()->setCacheEnabled(true);
        block = block.next();
    }
    cursor.endEditBlock();
    // As after adding lines one by one, the caret stands after the last line, at the bottom of
    // the view. The view goes there first: bringing the caret into view from above lays out
    // every block on the way.
    QWidget& view = *memo_.viewport();
    const bool painted = view.updatesEnabled();
    if (scroll_ == ViewScroll::Held)
        view.setUpdatesEnabled(false);
    QScrollBar& bar = *memo_.verticalScrollBar();
    bar.setValue(bar.maximum());
    memo_.moveCursor(QTextCursor::End);
    // Lines wider than the memo are shown from their start, where the line numbers stand.
    memo_.horizontalScrollBar()->setValue(0);
    view.setUpdatesEnabled(painted);
}

void MemoLines::add(std::string_view line) {
    // With a block per line nothing is shared, so the line's width need not be weighed.
    const bool shares = linesPerBlock_ > 1 && staysOnOneLine(line);
    if (shares && lastSharesBlock_ && blockLines_.back() < linesPerBlock_) {
        text_ += QChar(QChar::LineSeparator);
        ++blockLines_.back();
    } else {
        if (!blockLines_.empty())
            text_ += QChar(u'\n');
        blockLines_.push_back(1);
    }
    appendCp1250(text_, line);
    lastSharesBlock_ = shares;
}

bool MemoLines::staysOnOneLine(std::string_view line) const {
    // Every byte is one character.
    return static_cast<qreal>(line.size()) * characterWidth_ <= lineWidth_;
}

MoveList::MoveList(QWidget* parent) : QPlainTextEdit(parent) {}

void MoveList::keyPressEvent(QKeyEvent* event) {
    if (!moveByWords(*event))
        QPlainTextEdit::keyPressEvent(event);
}

void MoveList::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        tripleClickTimer_.start(QApplication::doubleClickInterval(), this);
        doubleClickPoint_ = event->position();
    }
    QPlainTextEdit::mouseDoubleClickEvent(event);
}

void MoveList::mousePressEvent(QMouseEvent* event) {
    lineStart_ = -1;
    if (event->button() != Qt::LeftButton || !tripleClickTimer_.isActive() ||
        (event->position() - doubleClickPoint_).manhattanLength() >=
            QApplication::startDragDistance()) {
        QPlainTextEdit::mousePressEvent(event);
        return;
    }
    const QTextDocument& document = *this->document();
    const QPoint at = doubleClickPoint_.toPoint();
    const Line line = lineAt(document, cursorForPosition(at).position());
    lineStart_ = line.start;
    lineEnd_ = endWithBreak(document, line);
    dragTo(event->type(), at, [this, event] { QPlainTextEdit::mousePressEvent(event); });
}

void MoveList::mouseMoveEvent(QMouseEvent* event) {
    if (!dragsLines() || !event->buttons().testFlag(Qt::LeftButton)) {
        QPlainTextEdit::mouseMoveEvent(event);
        return;
    }
    dragTo(event->type(), event->position().toPoint(),
           [this, event] { QPlainTextEdit::mouseMoveEvent(event); });
}

void MoveList::mouseReleaseEvent(QMouseEvent* event) {
    if (!dragsLines() || event->button() != Qt::LeftButton) {
        QPlainTextEdit::mouseReleaseEvent(event);
        return;
    }
    dragTo(event->type(), event->position().toPoint(),
           [this, event] { QPlainTextEdit::mouseReleaseEvent(event); });
    lineStart_ = -1;
}

void MoveList::timerEvent(QTimerEvent* event) {
    if (event->timerId() == tripleClickTimer_.timerId()) {
        tripleClickTimer_.stop();
    } else if (dragsLines()) {
        // Held outside the view, the button lets the memo scroll on a timer and extend the
        // selection to the mouse pointer.
        dragTo(event->type(), viewport()->mapFromGlobal(QCursor::pos()),
               [this, event] { QPlainTextEdit::timerEvent(event); });
    } else {
        QPlainTextEdit::timerEvent(event);
    }
}

bool MoveList::moveByWords(const QKeyEvent& event) {
    const auto* key = std::find_if(kWordKeys.begin(), kWordKeys.end(),
                                   [&event](const WordKey& k) { return event.matches(k.key); });
    if (key == kWordKeys.end())
        return false;
    QTextCursor cursor = textCursor();
    // Deleting takes a selection whole, and a read-only memo keeps its text.
    if (key->deletes && (cursor.hasSelection() || isReadOnly()))
        return false;
    const int stop = wordStop(cursor, key->forward);
    QTextCursor own(cursor);
    own.movePosition(key->forward ? QTextCursor::NextWord : QTextCursor::PreviousWord);
    if (own.position() == stop)
        return false;
    cursor.setPosition(stop, key->mode);
    if (key->deletes)
        cursor.removeSelectedText();
    setTextCursor(cursor);
    return true;
}

void MoveList::dragTo(QEvent::Type type, QPoint at, const std::function<void()>& handle) {
    const QTextCursor before = textCursor();
    const View view = viewOf(*this);
    // Held outside the view, the button lets the memo scroll a step at a time.
    std::vector<std::pair<QScrollBar*, int>> steps;
    std::vector<QMetaObject::Connection> recorders;
    for (QScrollBar* bar : {verticalScrollBar(), horizontalScrollBar()})
        recorders.push_back(
            connect(bar, &QAbstractSlider::actionTriggered, this,
                    [&steps, bar](int action) { steps.emplace_back(bar, action); }));
    handle();
    for (const QMetaObject::Connection& recorder : recorders)
        disconnect(recorder);
    const bool press = type == QEvent::MouseButtonPress;
    if (!press && type != QEvent::MouseMove && sameSelection(textCursor(), before))
        return;

    // The memo has selected whole blocks and scrolled to show the selection's moving end. Lines
    // take the view as it was, then its steps, and only a triple click scrolls to its line's end.
    restore(*this, view);
    const QTextDocument& document = *this->document();
    const Line line = lineAt(document, cursorForPosition(at).position());
    for (const auto& [bar, action] : steps)
        bar->triggerAction(static_cast<QAbstractSlider::SliderAction>(action));
    QTextCursor cursor = textCursor();
    if (line.start < lineStart_) {
        cursor.setPosition(lineEnd_);
        cursor.setPosition(line.start, QTextCursor::KeepAnchor);
    } else {
        cursor.setPosition(lineStart_);
        cursor.setPosition(endWithBreak(document, line), QTextCursor::KeepAnchor);
    }
    if (press)
        setTextCursor(cursor);
    else
        setCursorInPlace(*this, cursor);
}

} // namespace trasa
