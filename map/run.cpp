#include "run.h"

#include "overwrite_guard.h"
#include "route.h"

namespace trasa {

RunResult runStart(Grid& grid, const RunFiles& files, const RunSinks& sinks, IoProbe* probe) {
    RunResult result;
    result.map = readMap(grid, files.map, sinks.listing, sinks.dimensions, probe);
    refuseMapAsMoveFile(files.map, files.moves);
    if (sinks.beforeTrace)
        sinks.beforeTrace();
    traceRoute(grid, result.map.start, files.moves, sinks.moves, probe);
    return result;
}

} // namespace trasa
