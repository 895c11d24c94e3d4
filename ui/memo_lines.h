#pragma once

#include <QPlainTextEdit>
#include <QString>

#include <string_view>
#include <vector>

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

// Collects the lines meant for a memo and appends them in one go when it goes out of scope, also
// when a failure ends the run, as one step of the memo's undo.
//
// A text block per line costs the memo most of a long run's time and about 200 bytes a line, so
// up to `linesPerBlock` lines that stay on one screen line share a block, separated by line
// separators (U+2028). The memo shows, selects and copies those as line breaks.
class MemoLines {
public:
    MemoLines(QPlainTextEdit& memo, int linesPerBlock, ViewScroll scroll);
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

} // namespace trasa
