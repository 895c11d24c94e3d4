#pragma once

#include "exit_status.h"

#include <filesystem>
#include <ostream>
#include <string>

namespace trasa {

struct BatchFiles {
    std::filesystem::path map;
    std::filesystem::path moves;
    std::filesystem::path picture; // empty: no picture
};

// Why a picture is refused that would replace the map or the move file.
inline constexpr const char* kPictureOverRunFiles =
    "Soubor s obrázkem nesmí být soubor mapy ani soubor s trasou";

// The name as given: on POSIX its very bytes, on Windows its UTF-8.
std::string nameOf(const std::filesystem::path& file);

// One Start run without windows, on a fresh grid: reads the map, prints its dimensions line to
// `out`, traces the route into the move file, prints the map's findings to `err` as
// "MAP:LINE:COLUMN: varování: TEXT", when asked saves the picture of a freshly started
// program as PNG, and prints the route report. A failure goes to `err` as "trasa: <file>: <the
// error box's text>". Returns the exit status: Success when the route reached its goal, Failure
// when the run failed, GoalNotReached otherwise.
ExitStatus runBatch(const BatchFiles& files, std::ostream& out, std::ostream& err);

} // namespace trasa
