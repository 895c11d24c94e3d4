#include "memo_lines.h"

#include "cp1250.h"

#include <QFontMetricsF>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <limits>

namespace trasa {

namespace {

// The width at which the memo's layout breaks lines: its viewport's, when it wraps.
qreal lineWidthOf(const QPlainTextEdit& memo) {
    if (memo.lineWrapMode() == QPlainTextEdit::NoWrap)
        return std::numeric_limits<qreal>::infinity();
    return memo.viewport()->width() - 2 * memo.document()->documentMargin();
}

} // namespace

MemoLines::MemoLines(QPlainTextEdit& memo, int linesPerBlock)
    : memo_(memo), linesPerBlock_(linesPerBlock), lineWidth_(lineWidthOf(memo)),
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
        block = block.next();
    }
    cursor.endEditBlock();
    // As after adding lines one by one, the caret stands after the last line, at the bottom of
    // the view.
    memo_.moveCursor(QTextCursor::End);
    QScrollBar& bar = *memo_.verticalScrollBar();
    bar.setValue(bar.maximum());
    // Lines wider than the memo are shown from their start, where the line numbers stand.
    memo_.horizontalScrollBar()->setValue(0);
}

void MemoLines::add(std::string_view line) {
    const bool shares = staysOnOneLine(line);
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

} // namespace trasa
