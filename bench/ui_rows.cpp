#include "ui_rows.h"

#include "map_reader.h"
#include "maps.h"
#include "measure.h"
#include "painting.h"
#include "picture_window.h"
#include "temp_folder.h"
#include "window_pair.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace trasa::bench {

namespace {

constexpr int kConsecutiveRuns = 50;
// Medians of runs 2 to 7 and of runs 45 to 50: the first run still fills caches of its own.
constexpr int kEarlyRuns = 2;
constexpr int kLateRuns = 45;
constexpr int kRunsPerMedian = 6;
constexpr int kSeries = 3;
constexpr int kMemoryRuns = 100;
// Qt's caches of fonts, layouts and window state take a few hundred runs to settle.
constexpr int kWarmUpRuns = 500;
constexpr double kMiB = 1024 * 1024;

// The first example map: four rows of four.
constexpr std::string_view kCornerMap = "S::X\r\nXX:X\r\nXX:X\r\nXXCX\r\n";

// The two windows as start-up makes them.
class Windows {
public:
    QPlainTextEdit& moveList() { return *test::control<QPlainTextEdit>(pair_.form1(), "Memo2"); }
    PictureWindow& pictureWindow() { return pair_.form2(); }

    void setPaths(const std::filesystem::path& map, const std::filesystem::path& moves) {
        pair_.setPaths(QString::fromStdU16String(map.u16string()),
                       QString::fromStdU16String(moves.u16string()));
    }

    // A click on Start; the picture window is closed as soon as it is shown.
    void start() {
        QTimer::singleShot(0, &pictureWindow(), &QDialog::reject);
        pair_.startButton().click();
    }

private:
    test::WindowPair pair_;
};

double medianOfRuns(const std::vector<double>& times, int firstRun) {
    const auto first = times.begin() + (firstRun - 1);
    return median({first, first + kRunsPerMedian});
}

int linesIn(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return static_cast<int>(
        std::count(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>(), '\n'));
}

// Consecutive Start runs in one pair of windows, taking turns with runs on the 4 x 4 map in
// another, so that both see the same state of the machine.
struct Series {
    std::vector<double> serpentine;
    std::vector<double> corner;
    std::optional<double> heapAfterFirst;
    std::optional<double> heapAfterLast;
    int scrollLines = 0;
    int blocks = 0;

    double early() const { return medianOfRuns(serpentine, kEarlyRuns); }
    double growth() const { return medianOfRuns(serpentine, kLateRuns) / early(); }
    double toCorner() const { return early() / medianOfRuns(corner, kEarlyRuns); }
};

Series runSeries(const std::filesystem::path& serpentinePath,
                 const std::filesystem::path& cornerPath, const test::TempFolder& folder) {
    Windows serpentine;
    Windows corner;
    serpentine.setPaths(serpentinePath, folder.path() / "a.txt");
    corner.setPaths(cornerPath, folder.path() / "corner-moves.txt");
    Series series;
    for (int run = 1; run <= kConsecutiveRuns; ++run) {
        series.corner.push_back(millisecondsOf([&] { corner.start(); }));
        series.serpentine.push_back(millisecondsOf([&] { serpentine.start(); }));
        if (run == 1)
            series.heapAfterFirst = heapInUse();
    }
    series.heapAfterLast = heapInUse();
    // The scroll bar's range plus its page is the memo's line count.
    const QScrollBar& bar = *serpentine.moveList().verticalScrollBar();
    series.scrollLines = bar.maximum() + bar.pageStep();
    series.blocks = serpentine.moveList().blockCount();
    return series;
}

std::string listed(const std::vector<Series>& all, double (Series::*value)() const) {
    std::string text;
    for (const Series& series : all)
        text += (text.empty() ? "" : ", ") + fixed((series.*value)());
    return text;
}

std::vector<Row> startRunRows(const test::TempFolder& folder) {
    const auto serpentinePath = folder.path() / "serpentine.txt";
    const auto cornerPath = folder.path() / "corner.txt";
    writeFile(serpentinePath, serpentineMap().text);
    writeFile(cornerPath, kCornerMap);
    {
        // Warms up fonts and caches, so that the first measured run is an ordinary one.
        Windows warmUp;
        warmUp.setPaths(serpentinePath, folder.path() / "warm-up.txt");
        warmUp.start();
    }
    // A busy machine only ever slows runs down, so the best of a few series decides.
    std::vector<Series> all;
    for (int i = 0; i < kSeries; ++i)
        all.push_back(runSeries(serpentinePath, cornerPath, folder));
    const auto best = [&all](double (Series::*value)() const) {
        double lowest = (all.front().*value)();
        for (const Series& series : all)
            lowest = std::min(lowest, (series.*value)());
        return lowest;
    };
    const Series& first = all.front();
    const int moves = linesIn(folder.path() / "a.txt");
    const double early = best(&Series::early);
    const double toCorner = best(&Series::toCorner);
    const double growth = best(&Series::growth);
    std::vector<Row> rows{
        {"Start run up to the picture window shown, serpentine 260 × 260 (" +
             std::to_string(moves) + " moves), median of runs 2–7, best of 3 series",
         fixed(early) + " ms (" + listed(all, &Series::early) + ")", "≤ 15 ms", early <= 15},
        {"The same against a Start run on a 4 × 4 map, both medians of runs 2–7, the two taking "
         "turns, best of 3 series",
         fixed(toCorner) + " (" + listed(all, &Series::toCorner) + ")", "≤ 8", toCorner <= 8, true},
        {"50th consecutive serpentine Start run against the 2nd: median of runs 45–50 against "
         "median of runs 2–7, best of 3 series",
         fixed(growth) + " (" + listed(all, &Series::growth) + ")", "≤ 1.2", growth <= 1.2, true},
    };

    Row memory{"Memory per serpentine Start run over 50 runs: heap in use after the 50th run "
               "against after the 1st, per run",
               "not measured (no heap statistics)", "< 1 MiB", true, true};
    if (first.heapAfterFirst && first.heapAfterLast) {
        const double perRun =
            (*first.heapAfterLast - *first.heapAfterFirst) / (kConsecutiveRuns - 1);
        memory.result = fixed(perRun / kMiB) + " MiB";
        memory.met = perRun < kMiB;
    }
    rows.push_back(memory);

    const int lines = kConsecutiveRuns * moves;
    rows.push_back({"Memo2's scroll bar after 50 serpentine runs counts its lines: range plus page "
                    "against lines (" +
                        std::to_string(first.blocks) + " text blocks)",
                    std::to_string(first.scrollLines) + " against " + std::to_string(lines),
                    "equal", first.scrollLines == lines, true});
    return rows;
}

Row paintingRow(const test::TempFolder& folder, const Settings& settings) {
    const ReadMap spiral = readGenerated(spiralMap(), folder);
    Windows windows;
    std::vector<double> times;
    for (int i = 0; i < settings.timedRuns; ++i)
        times.push_back(millisecondsOf([&] {
            paintMap(*spiral.grid, spiral.width, windows.pictureWindow().picture().canvas());
        }));
    const double typical = median(times);
    return {"Painting a 260 × 260 grid", fixed(typical) + " ms", "≤ 1 ms", typical <= 1};
}

// Heap in use after many runs, and after the move list is emptied again: what the runs leave
// beyond the move list's lines.
Row leftoverRow(const test::TempFolder& folder) {
    const auto mapPath = folder.path() / "small.txt";
    writeFile(mapPath, "S:::::X\r\nXXXXX:X\r\nXC::::X\r\n");
    Windows windows;
    windows.setPaths(mapPath, folder.path() / "a.txt");
    for (int i = 0; i < kWarmUpRuns; ++i)
        windows.start();
    windows.moveList().clear();
    Row row{"Heap growth over 100 Start runs (1,100 move lines), then with Memo2 emptied",
            "not measured (no heap statistics)", "< 64 KiB left", true};
    const auto before = heapInUse();
    for (int i = 0; i < kMemoryRuns; ++i)
        windows.start();
    const auto withLines = heapInUse();
    windows.moveList().clear();
    const auto left = heapInUse();
    if (before && withLines && left) {
        row.result = fixed((*withLines - *before) / 1024) + " KiB, then " +
                     fixed((*left - *before) / 1024) + " KiB";
        row.met = *left - *before < 64 * 1024;
    }
    return row;
}

} // namespace

std::vector<Row> uiRows(const Settings& settings) {
    const test::TempFolder folder;
    std::vector<Row> rows = startRunRows(folder);
    rows.push_back(paintingRow(folder, settings));
    rows.push_back(leftoverRow(folder));
    return rows;
}

} // namespace trasa::bench
