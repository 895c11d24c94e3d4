/*
 * Carries out one run in a fixed order, as the later steps use the grid and the result that the
 * earlier ones filled.
 */
#include "run.h"

#include "overwrite_guard.h"
#include "route.h"
#include "route_report.h"

namespace trasa {

RunResult runStart(Grid& grid, const RunFiles& files, const RunSinks& sinks, IoProbe* probe) {
    RunResult result;
    grid.clear();
    result.map = readMap(grid, files.map, sinks.listing, sinks.dimensions, probe);
    refuseMapAsMoveFile(files.map, files.moves);
    if (sinks.beforeTrace)
        sinks.beforeTrace();
    result.trace = traceRoute(grid, result.map.start, files.moves, sinks.moves, probe);
    // Counted before the trace, this would take in the whole route.
    result.unvisited = unvisitedRouteCells(grid, result.map);
    result.findings = checkMap(grid, result.map, result.trace);
    return result;
}

} // namespace trasa
