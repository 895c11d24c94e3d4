/*
 * Measures the program in runs that need no window and turns the times into table rows. Each
 * measurement sets the program, or its PNG encoder, against a smaller reference doing comparable
 * work, the two alternating so that a slow spell of the machine falls on both. Child processes go
 * through ranToEnd and pairedStarts, and the medians reach ratioRow, which compares their ratio
 * with a target. The PNG row times two functions in this process instead. The last rows also
 * compare the files both sides wrote, because a time means little if the work differed. All parts
 * share one temporary folder, made by batchRows.
 */
#include "batch_rows.h"

#include "canvas.h"
#include "exit_status.h"
#include "indexed_png.h"
#include "map_reader.h"
#include "maps.h"
#include "measure.h"
#include "painting.h"
#include "png_encoding.h"
#include "temp_folder.h"

#include <QDir>
#include <QProcess>
#include <QStringList>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>

namespace trasa::bench {

namespace {

// Caps the starts however many timed runs the settings ask for: 50 become 21, and 5 stay 5.
constexpr int kMaxStarts = 21;
// Holds for one child process, not for a whole series of starts.
constexpr int kTimeoutMs = 120000;

// Goes through UTF-16, so that letters outside ASCII do not depend on the narrow encoding of the
// system.
QString qPath(const std::filesystem::path& path) {
    return QString::fromStdU16String(path.u16string());
}

// Runs the program to its end, its standard output into `log`; false when it fails. A route that
// ends short of a goal, as on the lattice of forks, is a run that did its work.
bool ranToEnd(const QString& program, const QStringList& arguments, const QString& log) {
    // A child that outlasts the timeout is killed when this object is destroyed, so it does not
    // run on beside the next measurement.
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Appending keeps the output of earlier runs, since all the starts of a series share one log.
    process.setStandardOutputFile(log, QIODevice::Append);
    process.start(program, arguments);
    // waitForFinished also gives false when the program could not be started. The exit code means
    // something only after a normal exit, hence the order of the tests.
    return process.waitForFinished(kTimeoutMs) && process.exitStatus() == QProcess::NormalExit &&
           (process.exitCode() == static_cast<int>(ExitStatus::Success) ||
            process.exitCode() == static_cast<int>(ExitStatus::GoalNotReached));
}

// Medians of two programs started in turn; nothing when one of them fails.
std::optional<PairedTimes> pairedStarts(const test::TempFolder& folder, int runs,
                                        const QString& first, const QStringList& firstArguments,
                                        const QString& second, const QStringList& secondArguments) {
    const QString log = qPath(folder.path("output.log"));
    bool failed = false;
    // Builds the callable that pairedMedians times. It holds references to the caller's program
    // and arguments, not copies, so it must not outlive the call of pairedStarts; copying the
    // lists would also add to the timed work.
    const auto start = [&failed, &log](const QString& program, const QStringList& arguments) {
        return [&failed, &log, &program, &arguments] {
            // The run stands on the left of the ||, so that it takes place even after an earlier
            // failure. The other way round, the rest of the starts would be skipped and timed as
            // nothing.
            failed = !ranToEnd(program, arguments, log) || failed;
        };
    };
    const PairedTimes times =
        pairedMedians(runs, start(first, firstArguments), start(second, secondArguments));
    // One failed start on either side discards both medians, as its time could be that of an early
    // exit or of the timeout.
    return failed ? std::nullopt : std::optional(times);
}

// Makes the row for a measured ratio. A missing value of times means that a program failed, and
// such a row never meets its target.
Row ratioRow(const std::string& measurement, const std::optional<PairedTimes>& times,
             double target) {
    std::string digits = fixed(target);
    // Shortens the target for the table: 1.50 becomes 1.5, and 2.00 becomes "2." and then 2. This
    // relies on a decimal point in the text; a plain 10 would lose its zero.
    digits.erase(digits.find_last_not_of('0') + 1);
    if (digits.back() == '.')
        digits.pop_back();
    const std::string bound = "≤ " + digits;
    if (!times)
        return {measurement, "a program failed", bound, false};
    return {measurement, ratioText(*times), bound, ratio(*times) <= target};
}

// The one executable also loads Qt Widgets for these starts, and makes no window application
// object.
constexpr double kStartTarget = 1.3;

// Compares two kinds of start with the minimal program: one that ends at once, and one that also
// writes a move file. The minimal program takes the second path when it is given a file name.
std::vector<Row> startRows(const test::TempFolder& folder, const Settings& settings) {
    const QString program = QStringLiteral(TRASA_PROGRAM);
    const QString minimal = QStringLiteral(TRASA_MINIMAL_GUI);
    const auto map = folder.path() / "corner.txt";
    // The route goes two cells right and three down, five steps in all, so the map adds little
    // work to the start itself.
    writeFile(map, "S::X\r\nXX:X\r\nXX:X\r\nXXCX\r\n");
    const int runs = std::min(settings.timedRuns, kMaxStarts);
    const std::string starts =
        " (start to end, median of " + std::to_string(runs) + " starts each, taking turns)";
    return {
        ratioRow("trasa --version against a program that loads Qt Gui and ends" + starts,
                 pairedStarts(folder, runs, program, {QStringLiteral("--version")}, minimal, {}),
                 kStartTarget),
        // Both save the moves synced, which costs as much as the rest of the start on some disks.
        ratioRow("trasa --batch on a 4 × 4 map against a program that loads Qt Gui, saves the "
                 "same moves as the program does and ends" +
                     starts,
                 pairedStarts(folder, runs, program,
                              {QStringLiteral("--batch"), qPath(map),
                               qPath(folder.path() / "corner-tahy.txt")},
                              minimal, {qPath(folder.path() / "floor-tahy.txt")}),
                 kStartTarget),
    };
}

// The image as palette indexes, as the floor takes it.
IndexedImage indexed(const QImage& image) {
    // Entries are numbered in the order in which their colours first appear, row by row: the first
    // pixel gets 0 and the next new colour 1. The image must have at most 256 colours, because an
    // index is stored in one byte and 256 would wrap round to 0.
    IndexedImage result{image.width(), image.height(), {}, {}};
    // Runs parallel to the palette: position n in both belongs to index n, so the two must grow
    // together. The search through it is linear, which suits a picture of few colours.
    std::vector<QRgb> colours;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            auto found = std::find(colours.begin(), colours.end(), pixel);
            if (found == colours.end()) {
                colours.push_back(pixel);
                result.palette.push_back({static_cast<std::uint8_t>(qRed(pixel)),
                                          static_cast<std::uint8_t>(qGreen(pixel)),
                                          static_cast<std::uint8_t>(qBlue(pixel))});
                // The push_back may have moved the elements and made the old iterator invalid, so
                // it is taken anew from the end.
                found = colours.end() - 1;
            }
            result.pixels.push_back(static_cast<std::uint8_t>(found - colours.begin()));
        }
    }
    return result;
}

// Reading the map, painting it and building the palette indexes all happen before the timing,
// which leaves the two encoders alone to be compared.
Row pngRow(const test::TempFolder& folder, const Settings& settings) {
    const ReadMap spiral = readGenerated(spiralMap(), folder);
    Canvas canvas(QSize(kPictureSize, kPictureSize));
    paintMap(*spiral.grid, spiral.width, canvas);
    const IndexedImage image = indexed(canvas.image());
    // The closures leave the sizes of their latest run here, for the text of the row.
    std::size_t ours = 0;
    std::size_t floor = 0;
    const PairedTimes times = pairedMedians(
        settings.timedRuns,
        [&] { ours = static_cast<std::size_t>(encodePng(canvas.image()).size()); },
        [&] { floor = libpngLevel1(image).size(); });
    // The times always exist here, as no child process is involved, so ratioRow cannot report a
    // failed program.
    Row row = ratioRow("PNG of the spiral's 600 × 600 picture against libpng called directly at "
                       "level 1 on its palette indexes made beforehand",
                       times, 2);
    // Whole KiB, rounded down: 2047 bytes show as 1 KiB.
    row.result += ", " + std::to_string(ours / 1024) + " KiB against " +
                  std::to_string(floor / 1024) + " KiB";
    row.decidesExit = true;
    return row;
}

// Small maps: a route along the first row of a square of side `side`.
std::string smallMap(int side) {
    // A side of 5 gives S:::C above four rows of XXXXX. The side must be at least 2, or the S and
    // the C would fall on the same cell.
    std::string text;
    for (int y = 0; y < side; ++y) {
        std::string line(static_cast<std::size_t>(side), 'X');
        if (y == 0) {
            std::fill(line.begin(), line.end() - 1, ':');
            line.front() = 'S';
            line.back() = 'C';
        }
        text += line + "\r\n";
    }
    return text;
}

// Reads in binary mode, so that line ends are compared as they were written. A file that cannot be
// opened gives an empty string, the same as an empty file.
std::string contents(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// How many of the maps' move files (and pictures) the floor wrote otherwise than the program.
int differingOutputs(const std::filesystem::path& programOut, const std::filesystem::path& floorOut,
                     const QStringList& maps, bool pictures) {
    // Takes the output names from the map's: mapa7.txt leads to mapa7-tahy.txt and, with pictures,
    // mapa7.png. Pictures count as equal only if their bytes are, not just their pixels.
    int differing = 0;
    for (const QString& map : maps) {
        const std::string name = std::filesystem::path(map.toStdU16String()).stem().string();
        for (const std::string& file : pictures ? std::vector{name + "-tahy.txt", name + ".png"}
                                                : std::vector{name + "-tahy.txt"}) {
            // Without the test for existence, a file missing on both sides would compare as two
            // empty strings and pass as equal.
            if (!std::filesystem::exists(programOut / file) ||
                contents(programOut / file) != contents(floorOut / file))
                ++differing;
        }
    }
    return differing;
}

// Writes one set of maps, then runs the program and the floor over it twice, with pictures and
// without.
std::vector<Row> throughputRows(const test::TempFolder& folder, const Settings& settings) {
    const int count = settings.batchMaps;
    const auto mapsDir = folder.path() / "maps";
    std::filesystem::create_directories(mapsDir);
    const std::vector<GeneratedMap> large = generatedMaps();
    QStringList maps;
    int largeCount = 0;
    for (int i = 0; i < count; ++i) {
        const auto path = mapsDir / ("mapa" + std::to_string(i) + ".txt");
        // Maps 0, 10, 20 and so on are large ones, taken in rotation from the generated maps; 25
        // maps hold three of them.
        if (i % 10 == 0) {
            writeFile(path, large[static_cast<std::size_t>(i / 10) % large.size()].text);
            ++largeCount;
        } else {
            // The sides run from 6 to 44: map 1 gets 6, map 39 gets 44 and map 41 gets 6 again. A
            // side of 5 does not occur, as multiples of ten take the other branch.
            writeFile(path, smallMap(5 + i % 40));
        }
        maps << qPath(path);
    }
    const auto files = [](const std::filesystem::path& dir) {
        return std::distance(std::filesystem::directory_iterator(dir),
                             std::filesystem::directory_iterator());
    };
    std::vector<Row> rows;
    for (const bool pictures : {true, false}) {
        const QString name = pictures ? QStringLiteral("pictures") : QStringLiteral("moves");
        // Every pass has its own output folders; in shared ones the pictures of the first pass
        // would upset the file count of the second.
        const auto programOut = folder.path() / ("out-program-" + name.toStdString());
        const auto floorOut = folder.path() / ("out-floor-" + name.toStdString());
        std::filesystem::create_directories(programOut);
        std::filesystem::create_directories(floorOut);
        QStringList programArguments{QStringLiteral("--batch"), QStringLiteral("--out"),
                                     qPath(programOut)};
        QStringList floorArguments;
        // The defaults are opposite: the program has to be asked for pictures and the floor has to
        // be told to leave them out, so one flag is passed in either case.
        if (pictures)
            programArguments << QStringLiteral("--pictures");
        else
            floorArguments << QStringLiteral("--no-pictures");
        // The floor takes its output folder as the first plain argument, so it has to come before
        // the maps.
        floorArguments << qPath(floorOut);
        const auto times = pairedStarts(folder, settings.batchRuns, QStringLiteral(TRASA_PROGRAM),
                                        programArguments + maps, QStringLiteral(TRASA_BATCH_FLOOR),
                                        floorArguments + maps);
        // The floor shares no code with the program: it reads, traces, paints, encodes and saves
        // on its own, so the row shows how far the whole work is from its limit.
        Row row = ratioRow(
            "trasa --batch --out" + std::string(pictures ? " --pictures" : "") + " on " +
                std::to_string(count) + " maps (" + std::to_string(largeCount) +
                " of 260 × 260) against an independent plain C++ program doing the same work (" +
                (pictures ? "libpng at level 1, " : "") +
                "each file synced and renamed into place) on all cores, start to end",
            times, 1.5);
        // Only the row with pictures has a target; the one without shows the share of the rest.
        if (!pictures) {
            row.target = "–";
            // Set before the checks below, which can still turn it to false: this row has no limit
            // on time, but its files must be right.
            row.met = true;
        }
        // A move file and a picture for each map, or the move file alone. Repeated runs write the
        // same names again, so the count does not depend on the number of runs.
        const auto expected = pictures ? 2 * count : count;
        if (files(programOut) != expected || files(floorOut) != expected) {
            row.result += "; files missing";
            row.met = false;
        }
        // A floor that did less than the program would be no floor.
        if (const int differing = differingOutputs(programOut, floorOut, maps, pictures)) {
            // Appended to the result, so that the ratio and a note on missing files stay readable
            // beside it.
            row.result +=
                "; " + std::to_string(differing) + " floor outputs differ from the program's";
            row.met = false;
            std::cerr << "trasa_bench: the many-maps floor wrote " << differing
                      << " files unlike the program's\n";
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace

// The folder is declared here because the child processes and the later comparisons need its files
// until the last row is made.
std::vector<Row> batchRows(const Settings& settings) {
    const test::TempFolder folder;
    std::vector<Row> rows = startRows(folder, settings);
    rows.push_back(pngRow(folder, settings));
    for (auto& row : throughputRows(folder, settings))
        rows.push_back(std::move(row));
    return rows;
}

} // namespace trasa::bench
