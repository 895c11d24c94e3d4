/*
 * Measures the map core inside this process, with no child program. The speed rows time reading a
 * map and tracing its route against bare file calls, and the checks row times a Start run against
 * the same steps without the checks. The open-files rows make runs fail on purpose and compare the
 * count of open files before and after. coreRows gives them all one temporary folder and collects
 * the rows. Line output is thrown away in the timed code, so that no display work is counted.
 */
#include "core_rows.h"

#include "counting_probe.h"
#include "io_error.h"
#include "map_reader.h"
#include "maps.h"
#include "measure.h"
#include "open_files.h"
#include "overwrite_guard.h"
#include "plain_io.h"
#include "route.h"
#include "route_report.h"
#include "run.h"
#include "temp_folder.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace trasa::bench {

namespace {

// Large enough for even one file left open per run to stand out, as 1000 more at the end. The
// label in openFilesRow spells the number out and has to change with it.
constexpr int kFailingRuns = 1000;
constexpr std::size_t kReadBufferSize = 64 * 1024;

void ignoreLine(std::string_view) {}
void ignoreDimensions(int, int) {}

// First does one run untimed to collect the moves, then times the core against plain reads and
// writes of the same amount of data.
Row speedRow(const GeneratedMap& map, const test::TempFolder& folder, const Settings& settings) {
    const auto mapPath = folder.path() / (map.name + ".txt");
    const auto corePath = folder.path() / "core.txt";
    const auto plainPath = folder.path() / "plain.txt";
    writeFile(mapPath, map.text);

    // Made once and reused by all the runs, so its allocation is not part of the times.
    const auto grid = std::make_unique<Grid>();
    std::vector<std::string> moves;
    const MapInfo info = readMap(*grid, mapPath, ignoreLine, ignoreDimensions);
    traceRoute(*grid, info.start, corePath,
               [&moves](std::string_view line) { moves.emplace_back(line); });

    // Built ahead of the timing, so the plain side only has to write it. The CR LF after each move
    // must match what traceRoute puts in its file, or the two sides would write different amounts.
    std::string moveBytes;
    for (const auto& move : moves)
        moveBytes += move + "\r\n";
    std::string buffer(kReadBufferSize, '\0');

    // Reads the map again in every run and traces from the start just read, so both halves of the
    // work are timed.
    const auto core = [&] {
        const MapInfo read = readMap(*grid, mapPath, ignoreLine, ignoreDimensions);
        traceRoute(*grid, read.start, corePath, ignoreLine);
    };
    // The map file's bytes read and the move file's bytes written with the system's plain calls.
    const auto plain = [&] {
        plainRead(mapPath, buffer);
        plainWrite(plainPath, moveBytes);
    };
    const PairedTimes times = pairedMedians(settings.timedRuns, core, plain);
    // With 6 ms for the core and 2 ms for the plain calls the ratio is 3, within the limit of 4.
    const double ratio = times.first / times.second;
    return {"Core run (readMap + traceRoute) against plain OS reading and writing of the same "
            "bytes, " +
                map.name + " 260 × 260, " + std::to_string(moves.size()) + " moves",
            fixed(ratio) + " (" + fixed(times.first) + " ms against " + fixed(times.second) +
                " ms)",
            "≤ 4", ratio <= 4};
}

// What the map checks add to a Start run on the serpentine: the run against the same steps
// without the checks, the two alternating. The spread is that of the pairs' shares.
Row checksRow(const test::TempFolder& folder, const Settings& settings) {
    const GeneratedMap map = serpentineMap();
    const auto mapPath = folder.path() / "checked.txt";
    const auto movePath = folder.path() / "checked-moves.txt";
    writeFile(mapPath, map.text);
    const auto grid = std::make_unique<Grid>();
    const RunSinks sinks{.listing = ignoreLine,
                         .dimensions = ignoreDimensions,
                         .beforeTrace = {},
                         .moves = ignoreLine};
    // Filled by the timed closure and shown in the label, which tells the reader how much the
    // checks had to report.
    std::size_t findings = 0;
    const auto withChecks = [&] {
        findings = runStart(*grid, {mapPath, movePath}, sinks).findings.size();
    };
    // Has to follow the steps of runStart apart from its checks. A step that runStart had and this
    // lacked would be counted as the cost of the checks.
    const auto withoutChecks = [&] {
        grid->clear();
        const MapInfo read = readMap(*grid, mapPath, ignoreLine, ignoreDimensions);
        refuseMapAsMoveFile(mapPath, movePath);
        traceRoute(*grid, read.start, movePath, ignoreLine);
        unvisitedRouteCells(*grid, read);
    };
    // Both times of each round are kept next to each other, because the spread needs the share of
    // every pair as well as the two medians.
    std::vector<double> with;
    std::vector<double> without;
    std::vector<double> shares;
    for (int i = 0; i < settings.timedRuns; ++i) {
        with.push_back(millisecondsOf(withChecks));
        without.push_back(millisecondsOf(withoutChecks));
        // 10.5 ms with the checks and 10 ms without give 5 %. The share is negative when the run
        // with checks happened to be the faster.
        shares.push_back(100 * (with.back() / without.back() - 1));
    }
    const double a = median(with);
    const double b = median(without);
    // Compares the medians and is not the median of the shares, so one disturbed pair hardly moves
    // it.
    const double share = 100 * (a / b - 1);
    // Needs at least one timed run, since the iterators are dereferenced below.
    const auto [lowest, highest] = std::minmax_element(shares.begin(), shares.end());
    return {"Map checks in a Start run (runStart) against the same run without them, " + map.name +
                " 260 × 260, " + std::to_string(findings) + " findings",
            fixed(share) + " % more (" + fixed(a) + " ms against " + fixed(b) + " ms; pairs from " +
                fixed(*lowest) + " % to " + fixed(*highest) + " %)",
            "≤ 10 %", share <= 10};
}

// Repeats a run that must fail with EInOutError and compares the open files around the whole
// series. Any other exception passes through to the caller.
Row openFilesRow(const std::string& failure, const std::function<void()>& failingRun) {
    const int before = test::openFileCount();
    for (int i = 0; i < kFailingRuns; ++i) {
        try {
            failingRun();
        } catch (const EInOutError&) {
            continue;
        }
        // Reached only when the run returned normally. The row would then prove nothing about
        // failures, so the benchmark stops instead of printing it.
        throw std::logic_error("a run meant to fail succeeded: " + failure);
    }
    const int after = test::openFileCount();
    // Starts out as met, so that a system where files cannot be counted does not show a failure.
    Row row{"Open files after 1,000 failing core runs: " + failure, "", "unchanged", true, true};
    // A negative count stands for one that could not be taken.
    if (before >= 0 && after >= 0) {
        row.result = std::to_string(before) + " before, " + std::to_string(after) + " after";
        row.met = before == after;
    } else {
        row.result = "not measured (no /proc/self/fd)";
    }
    return row;
}

// Covers four points of failure: opening the map, creating the move file, reading after the
// opening and writing after the creation. In the last two a file is already open when the error
// comes.
std::vector<Row> openFilesRows(const test::TempFolder& folder) {
    const auto mapPath = folder.path() / "small.txt";
    const auto movePath = folder.path() / "a.txt";
    writeFile(mapPath, "S::C\r\nXXXX\r\n");
    const auto grid = std::make_unique<Grid>();
    const auto read = [&](IoProbe* probe) {
        return readMap(*grid, mapPath, ignoreLine, ignoreDimensions, probe);
    };

    std::vector<Row> rows;
    rows.push_back(openFilesRow("missing map file", [&] {
        readMap(*grid, folder.path() / "missing.txt", ignoreLine, ignoreDimensions);
    }));
    rows.push_back(openFilesRow("move file in a missing folder", [&] {
        // The map is read without a probe and succeeds, so the failure comes from the missing
        // folder of the move file.
        traceRoute(*grid, read(nullptr).start, folder.path() / "missing" / "a.txt", ignoreLine);
    }));
    rows.push_back(openFilesRow("reading fails after the map file is opened", [&] {
        // Made inside the closure, so that no state of the probe carries over from one run to the
        // next.
        test::CountingProbe probe(2);
        read(&probe);
    }));
    rows.push_back(openFilesRow("writing fails after the move file is created", [&] {
        test::CountingProbe probe(2);
        // The probe goes to the tracing alone; the map before it is read normally.
        traceRoute(*grid, read(nullptr).start, movePath, ignoreLine, &probe);
    }));
    return rows;
}

} // namespace

std::vector<Row> coreRows(const Settings& settings) {
    const test::TempFolder folder;
    std::vector<Row> rows;
    for (const auto& map : generatedMaps())
        rows.push_back(speedRow(map, folder, settings));
    rows.push_back(checksRow(folder, settings));
    for (auto& row : openFilesRows(folder))
        rows.push_back(std::move(row));
    return rows;
}

} // namespace trasa::bench
