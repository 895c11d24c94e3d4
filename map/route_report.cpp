/*
 * Counts the route cells that a trace left behind and words the outcome of a run in Czech. The
 * count makes sense only after the trace has marked its cells; routeReport takes it from the run
 * and never looks at the grid.
 */
#include "route_report.h"

namespace trasa {

int unvisitedRouteCells(const Grid& grid, const MapInfo& map) {
    int count = 0;
    int y = 1;
    // Lines may differ in length, so each row is counted only as far as its own line reaches.
    for (const int length : map.lineLengths) {
        for (int x = 1; x <= length; ++x) {
            if (grid.at({x, y}) == code::Route)
                ++count;
        }
        ++y;
    }
    return count;
}

std::string routeReport(const RunResult& run) {
    const Trace& trace = run.trace;
    std::string report = "Tahů: " + std::to_string(trace.moves);
    if (trace.goalReached)
        report += ", cíl dosažen.";
    else if (run.map.start == Position{})
        report += ", cíl nedosažen: mapa nemá start S.";
    else
        report += ", cíl nedosažen: trasa končí na řádku " + std::to_string(trace.end.y) +
                  ", ve sloupci " + std::to_string(trace.end.x) + ".";
    if (run.unvisited > 0)
        report += " Neprojeté buňky trasy: " + std::to_string(run.unvisited) + ".";
    return report;
}

} // namespace trasa
