/*
 * Runs one map without windows and prints what came of it. runBatchMap does the run and turns
 * exceptions into an error text, keeping what was learned before the failure; runBatch prints that
 * result to two streams and hands back its status. The picture comes last, painted from the same
 * grid that runStart was given.
 */
#include "batch.h"

#include "canvas.h"
#include "io_error.h"
#include "json_line.h"
#include "overwrite_guard.h"
#include "painting.h"
#include "png_file.h"
#include "route_report.h"

#include <exception>
#include <optional>
#include <stdexcept>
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
    // The test for an empty `written` comes first because two empty optionals compare equal:
    // without it, a picture and a move file that both have no key would count as the same file.
    if (written && (*written == fileKey(map) || written == outputKey(moves)))
        throw std::runtime_error(kPictureOverRunFiles);
}

} // namespace

std::string nameOf(const std::filesystem::path& file) {
    // u8string gives char8_t, which std::string does not take directly, so the bytes are copied
    // one by one, unconverted.
    const std::u8string name = file.u8string();
    return std::string(name.begin(), name.end());
}

std::string findingLines(const std::filesystem::path& map,
                         const std::vector<MapFinding>& findings) {
    const std::string name = nameOf(map);
    std::string lines;
    for (const MapFinding& finding : findings)
        lines += name + ':' + std::to_string(finding.line) + ':' + std::to_string(finding.column) +
                 ": varování: " + finding.text + '\n';
    return lines;
}

BatchResult runBatchMap(const BatchFiles& files) {
    BatchResult result;
    const std::filesystem::path* file = &files.map; // the file of the step in progress
    try {
        const auto ignore = [](std::string_view) {};
        Grid grid;
        const bool withPicture = !files.picture.empty();
        const RunSinks sinks{
            .listing = ignore,
            .dimensions =
                [&](int width, int rows) {
                    // Stored as soon as it is reported, so a run that fails later still has its
                    // size to print. From here on an error is put down to the move file.
                    result.size = MapSize{width, rows};
                    file = &files.moves;
                },
            .beforeTrace =
                [&] {
                    if (withPicture) {
                        // Switched only for the check, so that a refusal names the picture, then
                        // set back for the tracing.
                        file = &files.picture;
                        refusePictureOverRunFiles(files.picture, files.map, files.moves);
                        file = &files.moves;
                    }
                },
            .moves = ignore,
        };
        RunResult run = runStart(grid, {files.map, files.moves}, sinks);
        result.findings = run.findings;
        if (withPicture) {
            file = &files.picture;
            // As Image1 starts: a bitmap of its size, not painted before.
            Canvas canvas(QSize(kPictureSize, kPictureSize));
            paintMap(grid, run.map.width, canvas);
            savePng(canvas.image(), files.picture);
        }
        // The status leaves its default of Failure only here, after the picture is saved, so an
        // exception in any earlier step leaves Failure and no run. It is read before the next line
        // moves `run` away.
        result.status = run.trace.goalReached ? ExitStatus::Success : ExitStatus::GoalNotReached;
        result.run = std::move(run);
    } catch (const std::exception& error) {
        result.error = nameOf(*file) + ": " + errorText(error);
    }
    return result;
}

ExitStatus runBatch(const BatchFiles& files, std::ostream& out, std::ostream& err,
                    BatchOutput output) {
    const BatchResult result = runBatchMap(files);
    if (output == BatchOutput::Json) {
        out << jsonLine(files.map, result) << std::endl;
    } else {
        // Tested apart from the run: a failure after the map was read leaves a size without a run,
        // and then only the dimensions are printed.
        if (result.size)
            out << dimensionsText(result.size->width, result.size->rows) << std::endl;
        if (result.run)
            out << routeReport(*result.run) << std::endl;
    }
    err << findingLines(files.map, result.findings);
    if (!result.error.empty())
        err << "trasa: " << result.error << std::endl;
    return result.status;
}

} // namespace trasa
