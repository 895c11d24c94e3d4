/*
 * Times tasks on the steady clock and sums up their runs. pairedMedians gathers two lists of times
 * by turns and gives them to paired, which stores the runs beside their medians. ratioText later
 * divides the lists entry by entry, so both must stay in the order in which they were timed. Small
 * helpers for files, number text and heap figures stand beside these.
 */
#include "measure.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace trasa::bench {

double millisecondsOf(const std::function<void()>& run) {
    const auto start = std::chrono::steady_clock::now();
    run();
    const std::chrono::duration<double, std::milli> elapsed =
        std::chrono::steady_clock::now() - start;
    return elapsed.count();
}

// Sorts its own copy, so the caller's order survives. Needs at least one value. An even count
// gives the mean of the middle two: 4, 1, 3, 2 gives (2 + 3) / 2 = 2.5.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

std::pair<double, double> quartiles(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t half = values.size() / 2;
    // A single value serves as both quartiles, since its halves would be empty and median needs a
    // value. For 1 to 5 the halves are 1, 2 and 4, 5, which gives 1.5 and 4.5.
    if (values.size() < 2)
        return {median(values), median(values)};
    // The medians of the lower and the upper half, the middle value left out of both.
    return {median({values.begin(), values.begin() + static_cast<std::ptrdiff_t>(half)}),
            median({values.end() - static_cast<std::ptrdiff_t>(half), values.end()})};
}

PairedTimes paired(std::vector<double> firstRuns, std::vector<double> secondRuns) {
    PairedTimes times{std::move(firstRuns), std::move(secondRuns), 0, 0};
    // Taken from the lists in times, as the parameters have been moved from.
    times.first = median(times.firstRuns);
    times.second = median(times.secondRuns);
    return times;
}

// runs must be at least 1, because paired takes a median of each list.
PairedTimes pairedMedians(int runs, const std::function<void()>& first,
                          const std::function<void()>& second) {
    std::vector<double> firstTimes;
    std::vector<double> secondTimes;
    for (int i = 0; i < runs; ++i) {
        firstTimes.push_back(millisecondsOf(first));
        secondTimes.push_back(millisecondsOf(second));
    }
    return paired(std::move(firstTimes), std::move(secondTimes));
}

double ratio(const PairedTimes& times) {
    return times.first / times.second;
}

std::string ratioText(const PairedTimes& times, std::string_view unit) {
    std::vector<double> ratios;
    // Runs of 2, 4, 9 against 1, 4, 3 have the ratios 2, 1, 3 and so the quartiles 1.00–3.00,
    // while the ratio in front is that of the medians, 4 / 3 = 1.33.
    for (std::size_t i = 0; i < std::min(times.firstRuns.size(), times.secondRuns.size()); ++i)
        ratios.push_back(times.firstRuns[i] / times.secondRuns[i]);
    const auto [low, high] = quartiles(ratios);
    const std::string units = " " + std::string(unit);
    return fixed(ratio(times)) + " (pairs " + fixed(low) + "–" + fixed(high) + "; " +
           fixed(times.first) + units + " against " + fixed(times.second) + units + ", " +
           std::to_string(ratios.size()) + " runs each)";
}

void writeFile(const std::filesystem::path& path, std::string_view text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // A failed open leaves the stream in a failed state, so this test covers it too.
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

std::string fixed(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

std::optional<double> heapInUse() {
#ifdef __GLIBC__
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
#else
    return std::nullopt;
#endif
}

} // namespace trasa::bench
