#pragma once

#include <filesystem>
#include <ostream>

namespace trasa {

struct BatchFiles {
    std::filesystem::path map;
    std::filesystem::path moves;
    std::filesystem::path picture; // empty: no picture
};

// One Start run without windows, on a fresh grid: reads the map, prints its dimensions line to
// `out`, traces the route into the move file and, when asked, saves the picture of a freshly
// started program as PNG. A failure goes to `err` as "trasa: <file>: <the error box's text>".
// Returns the exit status, 0 or 1.
int runBatch(const BatchFiles& files, std::ostream& out, std::ostream& err);

} // namespace trasa
