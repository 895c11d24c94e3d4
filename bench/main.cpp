// Prints the benchmark table in Markdown. With --quick every row runs with few repetitions, to
// check that the benchmark works rather than to measure.
#include "application.h"
#include "batch_rows.h"
#include "core_rows.h"
#include "desktop_rows.h"
#include "listing_rows.h"
#include "memo_rows.h"
#include "settings.h"
#include "startup_rows.h"
#include "table.h"
#include "ui_rows.h"

#include <QThread>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

using trasa::Application;

namespace {

// The system's load average over the last minute; "unknown" without /proc.
std::string loadAverage() {
    std::ifstream in("/proc/loadavg");
    std::string load;
    return in >> load ? load : "unknown";
}

} // namespace

int main(int argc, char** argv) {
    // The windows are measured without a screen.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Application application(argc, argv);
    trasa::bench::Settings settings;
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) != "--quick") {
            std::cerr << "usage: trasa_bench [--quick]\n";
            return 2;
        }
        settings.timedRuns = 3;
        settings.memoRuns = 8;
        settings.batchMaps = 40;
        settings.batchRuns = 1;
        settings.desktopRuns = 2;
    }
    const std::string loadBefore = loadAverage();
    const auto start = std::chrono::steady_clock::now();
    std::vector<trasa::bench::Row> rows = trasa::bench::coreRows(settings);
    for (auto& row : trasa::bench::uiRows(settings))
        rows.push_back(std::move(row));
    for (auto& row : trasa::bench::memoRows(settings))
        rows.push_back(std::move(row));
    for (auto& row : trasa::bench::listingRows(settings))
        rows.push_back(std::move(row));
    for (auto& row : trasa::bench::startupRows(settings))
        rows.push_back(std::move(row));
    for (auto& row : trasa::bench::batchRows(settings))
        rows.push_back(std::move(row));
    for (auto& row : trasa::bench::desktopRows(settings))
        rows.push_back(std::move(row));
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    // The rows are only as good as the machine was quiet: say how busy it was.
    std::cout << "One run on " << QThread::idealThreadCount() << " cores, load average "
              << loadBefore << " at the start and " << loadAverage() << " at the end, "
              << static_cast<int>(took.count()) << " s.\n\n";
    trasa::bench::printTable(std::cout, rows);
    const bool checkFailed = std::any_of(
        rows.begin(), rows.end(), [](const auto& row) { return row.decidesExit && !row.met; });
    return checkFailed ? 1 : 0;
}
