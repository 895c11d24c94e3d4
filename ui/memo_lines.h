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

// Collects the lines meant for a memo and appends them in one go when it goes out of scope, also
// when a failure ends the run, as one step of the memo's undo.
//
// A text block per line costs the memo most of a long run's time and about 200 bytes a line, so
// up to `linesPerBlock` lines that stay on one screen line share a block, separated by line
// separators (U+2028). The memo shows, selects and copies those as line breaks.
class MemoLines {
public:
    MemoLines(QPlainTextEdit& memo, int linesPerBlock);
    MemoLines(const MemoLines&) = delete;
    MemoLines& operator=(const MemoLines&) = delete;
    ~MemoLines();

    // A line of Windows-1250 text.
    void add(std::string_view line);

private:
    bool staysOnOneLine(std::string_view line) const;

    QPlainTextEdit& memo_;
    int linesPerBlock_;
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
