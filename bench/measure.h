#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace trasa::bench {

double millisecondsOf(const std::function<void()>& run);
double median(std::vector<double> values);

// Medians of two tasks timed in turn, so that both see the same state of the machine.
struct PairedTimes {
    double first = 0;
    double second = 0;
};
PairedTimes pairedMedians(int runs, const std::function<void()>& first,
                          const std::function<void()>& second);

void writeFile(const std::filesystem::path& path, std::string_view text);
// The value with two decimals.
std::string fixed(double value);

// Bytes of heap in use, the large blocks that the allocator maps apart included; empty where the
// C library gives no such statistics.
std::optional<double> heapInUse();

} // namespace trasa::bench
