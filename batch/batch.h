#pragma once

#include "exit_status.h"
#include "run.h"

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace trasa {

struct BatchFiles {
    std::filesystem::path map;
    std::filesystem::path moves;
    std::filesystem::path picture; // empty: no picture
};

// Why a picture is refused that would replace the map or the move file.
inline constexpr const char* kPictureOverRunFiles =
    "Soubor s obrázkem nesmí být soubor mapy ani soubor s trasou";

// What a run printed goes to standard output as Czech lines or as one JSON line per map.
enum class BatchOutput { Text, Json };

struct MapSize {
    int width = 0;
    int rows = 0;
};

// What one run without windows came to.
struct BatchResult {
    ExitStatus status = ExitStatus::Failure;
    std::optional<MapSize> size;      // once the map is read
    std::optional<RunResult> run;     // once the whole run is done
    std::vector<MapFinding> findings; // once the route is traced
    std::string error;                // a failed run's "<file>: <the error box's text>"
};

// The name as given: on POSIX its very bytes, on Windows its UTF-8.
std::string nameOf(const std::filesystem::path& file);

// One Start run without windows, on a fresh grid: reads the map, traces the route into the move
// file, checks the map, and when asked saves the picture of a freshly started program as PNG. The
// status is Success when the route reached its goal, Failure when the run failed, GoalNotReached
// otherwise.
BatchResult runBatchMap(const BatchFiles& files);

// The map's findings as editors and compilers point at a place, a line each:
// "MAP:LINE:COLUMN: varování: TEXT".
std::string findingLines(const std::filesystem::path& map, const std::vector<MapFinding>& findings);

// runBatchMap, with its lines to `out`: as text the dimensions line and the route report, as
// JSON one line. The findings go to `err`, and a failure as "trasa: <file>: <the error box's
// text>". Returns the exit status.
ExitStatus runBatch(const BatchFiles& files, std::ostream& out, std::ostream& err,
                    BatchOutput output = BatchOutput::Text);

} // namespace trasa
