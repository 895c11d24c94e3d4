#include "batch.h"

#include "canvas.h"
#include "io_error.h"
#include "overwrite_guard.h"
#include "painting.h"
#include "png_file.h"
#include "route_report.h"
#include "run.h"

#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string_view>

namespace trasa {

namespace {

std::filesystem::path toPath(const QString& text) {
    return std::filesystem::path(text.toStdU16String());
}

// The picture must not replace a file that the run reads or writes.
void refusePictureOverRunFiles(const std::filesystem::path& picture,
                               const std::filesystem::path& map,
                               const std::filesystem::path& moves) {
    if (sameFile(picture, map) || sameFile(picture, moves))
        throw std::runtime_error("Soubor s obrázkem nesmí být soubor mapy ani soubor s trasou");
}

// Whether the route reached its goal.
bool run(const BatchFiles& files, std::ostream& out) {
    const auto ignore = [](std::string_view) {};
    Grid grid;
    const RunFiles runFiles{toPath(files.map), toPath(files.moves)};
    const RunSinks sinks{
        .listing = ignore,
        .dimensions = [&out](int width,
                             int rows) { out << dimensionsText(width, rows) << std::endl; },
        .beforeTrace =
            [&] {
                if (!files.picture.isEmpty())
                    refusePictureOverRunFiles(toPath(files.picture), runFiles.map, runFiles.moves);
            },
        .moves = ignore,
    };
    const RunResult result = runStart(grid, runFiles, sinks);
    if (!files.picture.isEmpty()) {
        // As Image1 starts: a bitmap of its size, not painted before.
        Canvas canvas(QSize(kPictureSize, kPictureSize));
        paintMap(grid, result.map.width, canvas);
        savePng(canvas.image(), files.picture);
    }
    out << routeReport(result) << std::endl;
    return result.trace.goalReached;
}

} // namespace

int runBatch(const BatchFiles& files, std::ostream& out, std::ostream& err) {
    try {
        return run(files, out) ? 0 : kGoalNotReached;
    } catch (const std::exception& error) {
        err << errorText(error.what()) << std::endl;
        return 1;
    }
}

} // namespace trasa
