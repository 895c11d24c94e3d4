#pragma once

namespace trasa::bench {

struct Settings {
    // Runs per median; --quick takes a few, only to check that every row runs.
    int timedRuns = 51;
};

} // namespace trasa::bench
