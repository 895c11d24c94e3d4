#pragma once

#include <QString>

#include <ostream>
#include <string>

namespace trasa {

struct BatchFiles {
    QString map;
    QString moves;
    QString picture; // empty: no picture
};

// What a run without windows tells its user.
struct BatchResult {
    int status = 0;
    std::string report; // the dimensions line; empty when the map was not read to its end
    std::string error;  // in the words of the error box; empty when the run succeeded
};

// One Start run without windows, on a fresh grid: reads the map, traces the route into the move
// file and, when asked, saves the picture of a freshly started program as PNG. The status is 0
// or 1.
BatchResult runMap(const BatchFiles& files);

// The run, with the report printed to `out` and a failure to `err`. Returns the exit status.
int runBatch(const BatchFiles& files, std::ostream& out, std::ostream& err);

} // namespace trasa
