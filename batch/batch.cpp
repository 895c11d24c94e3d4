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
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace trasa {

namespace {

// The picture must not replace a file that the run reads or writes, also through links that
// name no file yet.
void refusePictureOverRunFiles(const std::filesystem::path& picture,
                               const std::filesystem::path& map,
                               const std::filesystem::path& moves) {
    const std::optional<FileKey> written = outputKey(picture);
    if (written && (*written == fileKey(map) || written == outputKey(moves)))
        throw std::runtime_error(kPictureOverRunFiles);
}

// Each finding as editors and compilers point at a place: "MAP:LINE:COLUMN: varování: TEXT".
void printFindings(const std::filesystem::path& map, const std::vector<MapFinding>& findings,
                   std::ostream& err) {
    if (findings.empty())
        return;
    const std::string name = nameOf(map);
    for (const MapFinding& finding : findings)
        err << name << ':' << finding.line << ':' << finding.column
            << ": varování: " << finding.text << '\n';
    err.flush();
}

} // namespace

std::string nameOf(const std::filesystem::path& file) {
    const std::u8string name = file.u8string();
    return std::string(name.begin(), name.end());
}

ExitStatus runBatch(const BatchFiles& files, std::ostream& out, std::ostream& err) {
    const std::filesystem::path* file = &files.map; // the file of the step in progress
    try {
        const auto ignore = [](std::string_view) {};
        Grid grid;
        const bool withPicture = !files.picture.empty();
        const RunSinks sinks{
            .listing = ignore,
            .dimensions =
                [&out, &file, &files](int width, int rows) {
                    out << dimensionsText(width, rows) << std::endl;
                    file = &files.moves;
                },
            .beforeTrace =
                [&] {
                    if (withPicture) {
                        file = &files.picture;
                        refusePictureOverRunFiles(files.picture, files.map, files.moves);
                        file = &files.moves;
                    }
                },
            .moves = ignore,
        };
        const RunResult result = runStart(grid, {files.map, files.moves}, sinks);
        printFindings(files.map, result.findings, err);
        if (withPicture) {
            file = &files.picture;
            // As Image1 starts: a bitmap of its size, not painted before.
            Canvas canvas(QSize(kPictureSize, kPictureSize));
            paintMap(grid, result.map.width, canvas);
            savePng(canvas.image(), files.picture);
        }
        out << routeReport(result) << std::endl;
        return result.trace.goalReached ? ExitStatus::Success : ExitStatus::GoalNotReached;
    } catch (const std::exception& error) {
        err << "trasa: " << nameOf(*file) << ": " << errorText(error.what()) << std::endl;
        return ExitStatus::Failure;
    }
}

} // namespace trasa
