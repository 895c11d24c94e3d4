#pragma once

namespace trasa::bench {

struct Settings {
    // Runs per median; --quick takes a few, only to check that every row runs.
    int timedRuns = 51;
    // Runs of each way of appending to the move list compared side by side.
    int memoRuns = 50;
    // Maps in the many-maps run, and its runs side by side with the floor's.
    int batchMaps = 1000;
    int batchRuns = 3;
    // Start runs clicked on an X display, per map.
    int desktopRuns = 10;
};

} // namespace trasa::bench
