#include "batch.h"

#include "canvas.h"
#include "io_error.h"
#include "map_reader.h"
#include "overwrite_guard.h"
#include "painting.h"
#include "png_file.h"
#include "route.h"
#include "route_report.h"

#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string_view>

namespace {

std::filesystem::path toPath(const QString& text) {
    return std::filesystem::path(text.toStdU16String());
}

// The picture must not replace a file that the run reads or writes.
void refusePictureOverRunFiles(const std::filesystem::path& picture,
                               const std::filesystem::path& map,
                               const std::filesystem::path& moves) {
    if (trasa::sameFile(picture, map) || trasa::sameFile(picture, moves))
        throw std::runtime_error("Soubor s obrázkem nesmí být soubor mapy ani soubor s trasou");
}

// Whether the route reached its goal.
bool run(const BatchFiles& files, std::ostream& out) {
    const auto ignore = [](std::string_view) {};
    trasa::Grid grid;
    const std::filesystem::path mapPath = toPath(files.map);
    const trasa::MapInfo map = trasa::readMap(grid, mapPath, ignore, [&out](int width, int rows) {
        out << trasa::dimensionsText(width, rows) << std::endl;
    });
    const std::filesystem::path movePath = toPath(files.moves);
    trasa::refuseMapAsMoveFile(mapPath, movePath);
    if (!files.picture.isEmpty())
        refusePictureOverRunFiles(toPath(files.picture), mapPath, movePath);
    const trasa::Trace trace = trasa::traceRoute(grid, map.start, movePath, ignore);
    if (!files.picture.isEmpty()) {
        // As Image1 starts: a bitmap of its size, not painted before.
        Canvas canvas(QSize(kPictureSize, kPictureSize));
        paintMap(grid, map.width, canvas);
        savePng(canvas.image(), files.picture);
    }
    out << trasa::routeReport(map, trace, trasa::unvisitedRouteCells(grid, map)) << std::endl;
    return trace.goalReached;
}

} // namespace

int runBatch(const BatchFiles& files, std::ostream& out, std::ostream& err) {
    try {
        return run(files, out) ? 0 : kGoalNotReached;
    } catch (const std::exception& error) {
        err << trasa::errorText(error.what()) << std::endl;
        return 1;
    }
}
