#pragma once

#include "grid.h"
#include "map_checks.h"
#include "map_reader.h"
#include "route.h"
#include "sinks.h"

#include <filesystem>
#include <functional>

namespace trasa {

struct RunFiles {
    std::filesystem::path map;
    std::filesystem::path moves;
};

// Where a Start run hands on what it reads and writes, as it goes.
struct RunSinks {
    LineSink listing;          // each listing line, as the map is read
    DimensionsSink dimensions; // after the map's last line
    // After the map is read and the move file checked, before the move file is created: a
    // caller's own checks of the files throw from here. May be empty.
    std::function<void()> beforeTrace;
    LineSink moves; // each move line, right after it is in the move file
};

struct RunResult {
    MapInfo map;
    Trace trace;
    int unvisited = 0; // route cells of the map's lines that the trace did not enter
    std::vector<MapFinding> findings = {}; // the map's likely mistakes; they change nothing above
};

// One Start run on `grid`: clears it, so that the run depends on its map alone, reads the map file
// into it, refuses a move file that is the map file, and traces the route from the map's start
// into the move file, then checks the map. A failure ends the run where it happens and leaves what
// was done before it.
RunResult runStart(Grid& grid, const RunFiles& files, const RunSinks& sinks,
                   IoProbe* probe = nullptr);

} // namespace trasa
