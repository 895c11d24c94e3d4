// Prints the benchmark table in Markdown. With --quick every row runs with few repetitions, to
// check that the benchmark works rather than to measure.
#include "core_rows.h"
#include "settings.h"
#include "table.h"

#include <algorithm>
#include <iostream>
#include <string_view>

int main(int argc, char** argv) {
    trasa::bench::Settings settings;
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) != "--quick") {
            std::cerr << "usage: trasa_bench [--quick]\n";
            return 2;
        }
        settings.timedRuns = 3;
    }
    const std::vector<trasa::bench::Row> rows = trasa::bench::coreRows(settings);
    trasa::bench::printTable(std::cout, rows);
    const bool checkFailed = std::any_of(rows.begin(), rows.end(),
                                         [](const auto& row) { return !row.timed && !row.met; });
    return checkFailed ? 1 : 0;
}
