#pragma once

#include "grid.h"
#include "map_reader.h"
#include "route.h"

#include <string>
#include <vector>

namespace trasa {

// A likely mistake in a map, where it stands in the map file. Finding one changes nothing of a
// run's results.
struct MapFinding {
    enum class Kind {
        EmptyLastLine,   // the last line is empty and an earlier one is not
        LineBeyondWidth, // a line longer than the last one
        LastLineLongest, // the last line longer than every other
        RowsBeyondWidth, // more rows than the picture shows
        NoStart,         // no "S"
        OtherStart,      // an "S" that does not count: only the last one does
        NoGoal,          // no "C"
        RouteEnd,        // the route ends with no goal beside it
        UndrivenPiece,   // route cells that the trace never drives
        DrivenCode,      // an "N" in the map
        GoalEntryCode,   // a "Q" in the map
        LowerCaseStart,  // the first "s"
        LowerCaseGoal,   // the first "c"
        LowerCaseNoRoad, // the first "x"
        Tab,             // the first tab
        Utf8,            // the first character that looks like UTF-8
    };

    int line = 0;   // from 1
    int column = 0; // from 1, a byte a column as in the listing
    Kind kind = Kind::NoStart;
    std::string text; // UTF-8, as the user reads it

    friend bool operator==(const MapFinding&, const MapFinding&) = default;
};

// The findings on a map just read into `grid` and traced, in reading order of their positions.
// The grid holds nothing but the map besides the trace's marks, as runStart leaves it.
std::vector<MapFinding> checkMap(const Grid& grid, const MapInfo& map, const Trace& trace);

} // namespace trasa
