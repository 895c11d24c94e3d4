#include "batch.h"

#include "canvas.h"
#include "io_error.h"
#include "overwrite_guard.h"
#include "painting.h"
#include "png_file.h"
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

void run(const BatchFiles& files, BatchResult& result) {
    const auto ignore = [](std::string_view) {};
    Grid grid;
    const RunFiles runFiles{toPath(files.map), toPath(files.moves)};
    const RunSinks sinks{
        .listing = ignore,
        .dimensions = [&result](int width,
                                int rows) { result.report = dimensionsText(width, rows); },
        .beforeTrace =
            [&] {
                if (!files.picture.isEmpty())
                    refusePictureOverRunFiles(toPath(files.picture), runFiles.map, runFiles.moves);
            },
        .moves = ignore,
    };
    const RunResult run = runStart(grid, runFiles, sinks);
    if (!files.picture.isEmpty()) {
        // As Image1 starts: a bitmap of its size, not painted before.
        Canvas canvas(QSize(kPictureSize, kPictureSize));
        paintMap(grid, run.map.width, canvas);
        savePng(canvas.image(), files.picture);
    }
}

} // namespace

BatchResult runMap(const BatchFiles& files) {
    BatchResult result;
    try {
        run(files, result);
    } catch (const std::exception& error) {
        result.status = 1;
        result.error = errorText(error.what());
    }
    return result;
}

int runBatch(const BatchFiles& files, std::ostream& out, std::ostream& err) {
    const BatchResult result = runMap(files);
    if (!result.report.empty())
        out << result.report << std::endl;
    if (!result.error.empty())
        err << result.error << std::endl;
    return result.status;
}

} // namespace trasa
