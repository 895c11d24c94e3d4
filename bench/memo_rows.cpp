/*
 * Compares ways of appending one run's move lines to Memo2. serpentineMoves traces the serpentine
 * map once, and memoRows gives the same lines to each Alternative. alternativeRow opens a new
 * window for each and appends the lines over and over without clearing, so that the later runs
 * show what a filled memo costs. The scroll bar and the heap are read after the last append and
 * before any key is typed, because typing changes the text.
 */
#include "memo_rows.h"

#include "controls.h"
#include "cp1250.h"
#include "main_window.h"
#include "map_reader.h"
#include "maps.h"
#include "measure.h"
#include "move_list.h"
#include "route.h"
#include "temp_folder.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStringList>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace trasa::bench {

namespace {

// alternativeRow leaves out the first run and takes this many after it, so a row needs at least 7
// runs.
constexpr int kRunsPerMedian = 6;
constexpr int kKeys = 5;
constexpr double kMiB = 1024 * 1024;

using Lines = std::vector<std::string>;

// One way of appending. append finds the lines of earlier runs still in the memo and must add its
// own after them.
struct Alternative {
    std::string name;
    std::function<void(QPlainTextEdit&, const Lines&)> append;
};

// As the lines used to be appended: a text block per line.
void blockPerLine(QPlainTextEdit& memo, const Lines& lines) {
    QStringList decoded;
    for (const auto& line : lines)
        decoded << fromCp1250(line);
    // appendPlainText turns each newline into the start of a new text block.
    memo.appendPlainText(decoded.join(u'\n'));
    memo.moveCursor(QTextCursor::End);
    memo.ensureCursorVisible();
}

// Blocks of 64 lines joined by line separators, the layout left to count their lines.
void sharedBlocksUncounted(QPlainTextEdit& memo, const Lines& lines) {
    QString text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            text += i % kMoveLinesPerBlock == 0 ? QChar(u'\n') : QChar(QChar::LineSeparator);
        appendCp1250(text, lines[i]);
    }
    memo.appendPlainText(text);
    memo.moveCursor(QTextCursor::End);
    memo.ensureCursorVisible();
}

Alternative memoLines(int linesPerBlock) {
    std::string name = "MemoLines, " + std::to_string(linesPerBlock) + " lines a block";
    if (linesPerBlock == kMoveLinesPerBlock)
        name += " (Memo2's)";
    // The block size is captured by value, because the function is called after memoLines has
    // returned.
    return {name, [linesPerBlock](QPlainTextEdit& memo, const Lines& lines) {
                // Destroyed before append returns, so the work of its destructor is timed as well
                // and precedes the repaint.
                MemoLines added(memo, linesPerBlock, kMoveListScroll);
                for (const auto& line : lines)
                    added.add(line);
            }};
}

Lines serpentineMoves(const test::TempFolder& folder) {
    const auto mapPath = folder.path() / "serpentine.txt";
    writeFile(mapPath, serpentineMap().text);
    const auto grid = std::make_unique<Grid>();
    const MapInfo map = readMap(
        *grid, mapPath, [](std::string_view) {}, [](int, int) {});
    Lines moves;
    // The moves are collected from the callback; a.txt is not read back.
    traceRoute(*grid, map.start, folder.path() / "a.txt",
               [&moves](std::string_view line) { moves.emplace_back(line); });
    return moves;
}

// A key typed into the memo, until the memo has painted it.
double typedKey(QPlainTextEdit& memo) {
    return millisecondsOf([&memo] {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        // sendEvent delivers at once and repaint paints at once, so nothing is left for an event
        // loop outside the timing.
        QApplication::sendEvent(&memo, &press);
        QApplication::sendEvent(&memo, &release);
        memo.viewport()->repaint();
    });
}

double typedKeys(QPlainTextEdit& memo, QTextCursor::MoveOperation where) {
    std::vector<double> times;
    for (int i = 0; i < kKeys; ++i) {
        // Each typed key moves the cursor, so it is put back before the next one, outside the
        // timed part.
        memo.moveCursor(where);
        times.push_back(typedKey(memo));
    }
    return median(times);
}

Row alternativeRow(const Alternative& alternative, const Lines& moves, int runs) {
    MainWindow window;
    window.show();
    QPlainTextEdit& memo = *test::control<QPlainTextEdit>(window, "Memo2");
    std::vector<double> times;
    std::optional<double> heapAfterFirst;
    for (int run = 1; run <= runs; ++run) {
        times.push_back(millisecondsOf([&] {
            alternative.append(memo, moves);
            memo.viewport()->repaint();
        }));
        // Read after the first run, so that the window and the first filling do not count as
        // growth.
        if (run == 1)
            heapAfterFirst = heapInUse();
    }
    const std::optional<double> heapAfterLast = heapInUse();
    // The first run is left out as a warm-up. With 50 runs these are runs 2–7 and 45–50; with 8
    // runs they are 2–7 and 3–8, which overlap.
    const double early = median({times.begin() + 1, times.begin() + 1 + kRunsPerMedian});
    const double late = median({times.end() - kRunsPerMedian, times.end()});
    const QScrollBar& bar = *memo.verticalScrollBar();
    // The bar's maximum is the topmost line when scrolled to the end, so one page more gives the
    // number of lines the memo reckons with. The result sets it against the number of lines
    // appended.
    const int counted = bar.maximum() + bar.pageStep();
    const double atEnd = typedKeys(memo, QTextCursor::End);
    const double atStart = typedKeys(memo, QTextCursor::Start);

    std::string result = fixed(early) + " ms, then " + fixed(late) + " ms; ";
    // Between the two readings lie runs - 1 appends, 49 for 50 runs. Without heap statistics the
    // figure is left out of the text.
    if (heapAfterFirst && heapAfterLast)
        result += fixed((*heapAfterLast - *heapAfterFirst) / (runs - 1) / kMiB) + " MiB a run; ";
    result += "scroll bar counts " + std::to_string(counted) + " of " +
              std::to_string(runs * static_cast<int>(moves.size())) + " lines; a key " +
              fixed(atEnd) + " ms at the end, " + fixed(atStart) + " ms at the start";
    return {"Appending a serpentine run's move lines to Memo2 and painting it, runs 2–" +
                std::to_string(1 + kRunsPerMedian) + " then " +
                std::to_string(runs + 1 - kRunsPerMedian) + "–" + std::to_string(runs) + ": " +
                alternative.name,
            result, "", true};
}

} // namespace

std::vector<Row> memoRows(const Settings& settings) {
    const test::TempFolder folder;
    const Lines moves = serpentineMoves(folder);
    const std::vector<Alternative> alternatives{
        {"a text block per line (appendPlainText of the joined lines, as before)", blockPerLine},
        {"blocks of 64 lines, their line counts left to the layout (appendPlainText)",
         sharedBlocksUncounted},
        memoLines(16),
        memoLines(kMoveLinesPerBlock),
        memoLines(256),
    };
    std::vector<Row> rows;
    // The rows come out in the order of the list above.
    for (const auto& alternative : alternatives)
        rows.push_back(alternativeRow(alternative, moves, settings.memoRuns));
    return rows;
}

} // namespace trasa::bench
