#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace trasa::bench {

double millisecondsOf(const std::function<void()>& run);
double median(std::vector<double> values);
// The first and third quartiles.
std::pair<double, double> quartiles(std::vector<double> values);

// Two tasks timed in turn, so that both see the same state of the machine; every run counts.
struct PairedTimes {
    std::vector<double> firstRuns;
    std::vector<double> secondRuns;
    // The medians of the runs.
    double first = 0;
    double second = 0;
};
PairedTimes pairedMedians(int runs, const std::function<void()>& first,
                          const std::function<void()>& second);
PairedTimes paired(std::vector<double> firstRuns, std::vector<double> secondRuns);

// The ratio of the medians, with the quartiles of the ratios of each pair and both medians:
// "1.23 (pairs 1.10–1.31; 12.00 ms against 9.80 ms, 21 runs each)".
double ratio(const PairedTimes& times);
std::string ratioText(const PairedTimes& times, std::string_view unit = "ms");

void writeFile(const std::filesystem::path& path, std::string_view text);
// The value with two decimals.
std::string fixed(double value);

// Bytes of heap in use, the large blocks that the allocator maps apart included; empty where the
// C library gives no such statistics.
std::optional<double> heapInUse();

} // namespace trasa::bench
