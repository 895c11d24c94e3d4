#include "ui_rows.h"

#include "main_window.h"
#include "map_reader.h"
#include "maps.h"
#include "measure.h"
#include "painting.h"
#include "picture_window.h"

#include <QPushButton>
#include <QTimer>

#include <memory>
#include <string>
#include <string_view>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace trasa::bench {

namespace {

constexpr int kConsecutiveRuns = 20;
constexpr int kMemoryRuns = 100;
// Qt's caches of fonts, layouts and window state take a few hundred runs to settle.
constexpr int kWarmUpRuns = 500;

// The two windows as start-up makes them.
class Windows {
public:
    Windows() : form1_(std::make_unique<MainWindow>()), form2_(std::make_unique<PictureWindow>()) {
        Form1 = form1_.get();
        Form2 = form2_.get();
        Form1->show();
    }
    ~Windows() {
        Form2 = nullptr;
        Form1 = nullptr;
    }
    Windows(const Windows&) = delete;
    Windows& operator=(const Windows&) = delete;

    void setPaths(const std::filesystem::path& map, const std::filesystem::path& moves) {
        Form1->edVstup->setText(QString::fromStdU16String(map.u16string()));
        Form1->edTXT->setText(QString::fromStdU16String(moves.u16string()));
    }

    // A click on Start; the picture window is closed as soon as it is shown.
    static void start() {
        QTimer::singleShot(0, Form2, &QDialog::reject);
        Form1->btStart->click();
    }

private:
    std::unique_ptr<MainWindow> form1_;
    std::unique_ptr<PictureWindow> form2_;
};

std::vector<Row> startRunRows(const TempFolder& folder) {
    const GeneratedMap map = serpentineMap();
    const auto mapPath = folder.path() / "serpentine.txt";
    writeFile(mapPath, map.text);
    {
        // Warms up fonts and caches, so that the first measured run is an ordinary one.
        Windows warmUp;
        warmUp.setPaths(mapPath, folder.path() / "warm-up.txt");
        Windows::start();
    }
    Windows windows;
    windows.setPaths(mapPath, folder.path() / "a.txt");
    std::vector<double> times;
    for (int i = 0; i < kConsecutiveRuns; ++i)
        times.push_back(millisecondsOf(Windows::start));
    const double growth = times.back() / times.front();
    const double typical = median(times);
    const std::string lines = std::to_string(Form1->Memo2->blockCount());
    return {
        {"Start run up to the picture window, serpentine 260 × 260, median of 20 runs",
         fixed(typical) + " ms", "< 150 ms", typical < 150, true},
        {"20th of 20 consecutive Start runs against the 1st (Memo2 grows to " + lines + " lines)",
         fixed(growth) + " (" + fixed(times.back()) + " ms against " + fixed(times.front()) +
             " ms)",
         "< 1.3", growth < 1.3},
    };
}

Row paintingRow(const TempFolder& folder, const Settings& settings) {
    const auto mapPath = folder.path() / "spiral.txt";
    writeFile(mapPath, spiralMap().text);
    const auto grid = std::make_unique<Grid>();
    const MapInfo info = readMap(
        *grid, mapPath, [](std::string_view) {}, [](int, int) {});
    Windows windows;
    std::vector<double> times;
    for (int i = 0; i < settings.timedRuns; ++i)
        times.push_back(
            millisecondsOf([&] { paintMap(*grid, info.width, Form2->Image1->canvas()); }));
    const double typical = median(times);
    return {"Painting a 260 × 260 grid", fixed(typical) + " ms", "< 5 ms", typical < 5};
}

#ifdef __GLIBC__
double heapKiB() {
    return static_cast<double>(mallinfo2().uordblks) / 1024;
}

// Heap in use after many runs, and after the move list is emptied again: what the runs leave
// beyond the move list's lines.
Row memoryRow(const TempFolder& folder) {
    const auto mapPath = folder.path() / "small.txt";
    writeFile(mapPath, "S:::::X\r\nXXXXX:X\r\nXC::::X\r\n");
    Windows windows;
    windows.setPaths(mapPath, folder.path() / "a.txt");
    for (int i = 0; i < kWarmUpRuns; ++i)
        Windows::start();
    Form1->Memo2->clear();
    const double before = heapKiB();
    for (int i = 0; i < kMemoryRuns; ++i)
        Windows::start();
    const double withLines = heapKiB() - before;
    Form1->Memo2->clear();
    const double left = heapKiB() - before;
    return {"Heap growth over 100 Start runs (1,100 move lines), then with Memo2 emptied",
            fixed(withLines) + " KiB, then " + fixed(left) + " KiB", "< 64 KiB left", left < 64};
}
#endif

} // namespace

std::vector<Row> uiRows(const Settings& settings) {
    const TempFolder folder;
    std::vector<Row> rows = startRunRows(folder);
    rows.push_back(paintingRow(folder, settings));
#ifdef __GLIBC__
    rows.push_back(memoryRow(folder));
#endif
    return rows;
}

} // namespace trasa::bench
