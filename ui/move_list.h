#pragma once

#include <QBasicTimer>
#include <QPlainTextEdit>
#include <QPoint>
#include <QPointF>
#include <QString>

#include <functional>
#include <string_view>
#include <vector>

class QKeyEvent;
class QMouseEvent;

namespace trasa {

// How many lines share a text block, as the benchmark chose them. Listing lines are long, and a
// block has to be laid out whole as soon as a part of it shows; move lines are a few characters.
inline constexpr int kListingLinesPerBlock = 1;
inline constexpr int kMoveLinesPerBlock = 64;

// How the view goes down to the new last line. A painted scroll also lays out the blocks the
// view leaves, a cost only the listing's long lines make large. A held scroll skips that, but
// the view then starts on a whole pixel, where a painted one keeps the fraction of a pixel that
// the lines scrolled over add up to; the move list keeps its view as lines added one by one
// leave it.
enum class ViewScroll { Painted, Held };
inline constexpr ViewScroll kListingScroll = ViewScroll::Held;
inline constexpr ViewScroll kMoveListScroll = ViewScroll::Painted;

// Whether a block keeps its shaped glyphs after its layout. Qt drops them and shapes the text
// again at every paint, which for the listing's long lines is as dear as the layout itself. The
// listing's few blocks keep them; the move list's blocks, of which a user may scroll through
// thousands, do not.
enum class Glyphs { Dropped, Kept };
inline constexpr Glyphs kListingGlyphs = Glyphs::Kept;

// Collects the lines meant for a memo and appends them in one go when it goes out of scope, also
// when a failure ends the run, as one step of the memo's undo. The listing (Memo1) takes a block
// per line; the move list shares blocks.
class MemoLines {
public:
    MemoLines(QPlainTextEdit& memo, int linesPerBlock, ViewScroll scroll,
              Glyphs glyphs = Glyphs::Dropped);
    MemoLines(const MemoLines&) = delete;
    MemoLines& operator=(const MemoLines&) = delete;
    ~MemoLines();

    // A line of Windows-1250 text.
    void add(std::string_view line);

private:
    bool staysOnOneLine(std::string_view line) const;

    QPlainTextEdit& memo_;
    int linesPerBlock_;
    ViewScroll scroll_;
    Glyphs glyphs_;
    // What a line of a shared block may take at most: the memo's width, and a width for each
    // character that no character of the font exceeds.
    qreal lineWidth_;
    qreal characterWidth_;
    // The lines, a line separator between two of one block and a line end between blocks; how
    // many lines each block holds.
    QString text_;
    std::vector<int> blockLines_;
    bool lastSharesBlock_ = false;
};

// The move list (Memo2): the move lines of all runs.
//
// Up to kMoveLinesPerBlock lines that stay on one screen line share a text block, parted by line
// separators (U+2028), which the memo shows, selects and copies as line breaks. A block per line
// cost a serpentine run's 33,735 lines about 116 ms and 8.3 MiB; shared blocks cost about 2.8 ms
// and 0.45 MiB (the benchmark's move list rows). The scroll bar counts every line only because
// each shared block's line count is set with QTextBlock::setLineCount before the layout first
// sees the block: the layout counts a block it has not laid out as one line.
//
// Selecting and moving work as if every line were a block of its own: a triple click selects one
// line with its line break, a drag after it extends the selection line by line, and moving or
// deleting by words stops at every line end and line start.
class MoveList : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit MoveList(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    bool moveByWords(const QKeyEvent& event);
    // A step of a drag after a triple click, to the point `at` of the view. `handle` lets the
    // memo handle the event first, so that all else it does with it stays as it was.
    void dragTo(QEvent::Type type, QPoint at, const std::function<void()>& handle);
    bool dragsLines() const { return lineStart_ >= 0; }

    // A press soon after a double click and near it is a triple click, as the memo counts them.
    QBasicTimer tripleClickTimer_;
    QPointF doubleClickPoint_;
    // The line that a triple click selected, while its button is held: where it starts and where
    // it ends with its line break.
    int lineStart_ = -1;
    int lineEnd_ = -1;
};

} // namespace trasa
