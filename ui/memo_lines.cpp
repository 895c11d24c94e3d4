#include "memo_lines.h"

#include "cp1250.h"

#include <QFontMetricsF>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <limits>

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
    if (blocks_.empty())
        return;
    QTextDocument& document = *memo_.document();
    QTextCursor cursor(&document);
    // One edit, so that the layout hears of the new blocks only after their line counts are set.
    // Undoing it puts the caret where the edit began: at the start, as after appendPlainText.
    cursor.beginEditBlock();
    cursor.movePosition(QTextCursor::End);
    bool newBlock = !document.isEmpty();
    for (const Block& block : blocks_) {
        if (newBlock)
            cursor.insertBlock();
        newBlock = true;
        cursor.insertText(block.text);
        // The layout counts a block that it has not laid out yet as one line, and the scroll bar
        // counts with it.
        cursor.block().setLineCount(block.lines);
    }
    cursor.endEditBlock();
    // As after adding lines one by one, the caret stands after the last line, at the bottom of
    // the view.
    memo_.moveCursor(QTextCursor::End);
    QScrollBar& bar = *memo_.verticalScrollBar();
    bar.setValue(bar.maximum());
}

void MemoLines::add(std::string_view line) {
    const bool shares = staysOnOneLine(line);
    if (shares && lastSharesBlock_ && blocks_.back().lines < linesPerBlock_) {
        Block& block = blocks_.back();
        block.text += QChar(QChar::LineSeparator);
        trasa::appendCp1250(block.text, line);
        ++block.lines;
    } else {
        blocks_.push_back({trasa::fromCp1250(line), 1});
    }
    lastSharesBlock_ = shares;
}

bool MemoLines::staysOnOneLine(std::string_view line) const {
    // Every byte is one character.
    return static_cast<qreal>(line.size()) * characterWidth_ <= lineWidth_;
}
