// Feeds arbitrary bytes as a map file through readMap, traceRoute and checkMap, paints the grid and
// encodes the picture as PNG, and runs the map once more with one of its file operations failing;
// aborts when a result contradicts what the bytes say.
#include "canvas.h"
#include "counting_probe.h"
#include "grid.h"
#include "map_checks.h"
#include "map_reader.h"
#include "painting.h"
#include "png_encoding.h"
#include "route.h"
#include "route_report.h"

#include <QImage>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace {

using trasa::Grid;
using trasa::kMaxIndex;
using trasa::Position;
using trasa::test::CountingProbe;
namespace code = trasa::code;

void check(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "broken invariant: %s\n", what);
        std::abort();
    }
}

// The lines of a map file, read here without the core's reader.
std::vector<std::string> splitLines(std::string_view bytes) {
    std::vector<std::string> lines;
    std::string line;
    bool inLine = false;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (!inLine && c == 26)
            break;
        inLine = true;
        if (c == '\n' || (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')) {
            i += c == '\r' ? 1 : 0;
            lines.push_back(std::move(line));
            line.clear();
            inLine = false;
        } else if (c != '\r') {
            line.push_back(c);
        }
    }
    if (inLine)
        lines.push_back(std::move(line));
    return lines;
}

// How many lines the reader stores: all of them, or those before the first that does not fit.
std::size_t fittingLines(const std::vector<std::string>& lines) {
    std::size_t count = 0;
    while (count < lines.size() && count < kMaxIndex && lines[count].size() <= kMaxIndex)
        ++count;
    return count;
}

bool sameCells(const Grid& a, const Grid& b) {
    static_assert(std::has_unique_object_representations_v<Grid>);
    return std::memcmp(&a, &b, sizeof(Grid)) == 0;
}

// The grid that reading `count` lines into `before` must give.
std::unique_ptr<Grid> withLines(const Grid& before, const std::vector<std::string>& lines,
                                std::size_t count) {
    auto grid = std::make_unique<Grid>(before);
    for (std::size_t y = 0; y < count; ++y) {
        for (std::size_t x = 0; x < lines[y].size(); ++x)
            grid->set({static_cast<int>(x + 1), static_cast<int>(y + 1)}, lines[y][x]);
    }
    return grid;
}

void checkListing(const std::vector<std::string>& listing, const std::vector<std::string>& lines) {
    check(listing.size() == lines.size(), "one listing line per map line");
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int number = static_cast<int>(lines[i].size()) - static_cast<int>(i);
        check(listing[i] == std::to_string(number) + ' ' + lines[i], "listing line");
    }
}

Position lastStart(const std::vector<std::string>& lines) {
    Position start;
    for (std::size_t y = 0; y < lines.size(); ++y) {
        for (std::size_t x = 0; x < lines[y].size(); ++x) {
            if (lines[y][x] == code::Start)
                start = {static_cast<int>(x + 1), static_cast<int>(y + 1)};
        }
    }
    return start;
}

int component(std::string_view text) {
    const bool negative = !text.empty() && text.front() == '-';
    if (negative)
        text.remove_prefix(1);
    check(text.size() == 1 && text[0] >= '0' && text[0] <= '2', "move number is -?[0-2]");
    const int value = text[0] - '0';
    check(!negative || value != 0, "no minus sign on 0");
    return negative ? -value : value;
}

// The steps that the move lines add up to, checked step by step.
std::vector<Position> stepsOf(const std::vector<std::string>& moves) {
    std::vector<Position> steps;
    Position step;
    for (const auto& line : moves) {
        const auto comma = line.find(',');
        check(comma != std::string::npos, "move line holds a comma");
        const std::string_view text(line);
        step.x += component(text.substr(0, comma));
        step.y -= component(text.substr(comma + 1));
        check(step.x >= -1 && step.x <= 1 && step.y >= -1 && step.y <= 1,
              "step components in -1..1");
        check(step != Position{}, "step is not (0, 0)");
        steps.push_back(step);
    }
    return steps;
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Walks the moves from the start: each route step enters a ":" not entered before and marks it
// "N", a last step may instead enter a "C" and mark it "Q"; nothing else may change.
void checkTrace(const Grid& before, const Grid& after, Position start,
                const std::vector<Position>& steps) {
    auto expected = std::make_unique<Grid>(before);
    Position at = start;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        at = {at.x + steps[i].x, at.y + steps[i].y};
        check(Grid::contains(at), "route stays in the grid");
        const bool last = i + 1 == steps.size();
        if (expected->at(at) == code::Route) {
            expected->set(at, code::Driven);
        } else {
            check(last && expected->at(at) == code::Goal, "moves enter route cells, then a goal");
            expected->set(at, code::GoalEntry);
        }
    }
    check(sameCells(*expected, after), "marks exactly where the moves went");
}

// What the trace says of itself, against where its moves went: the last step entered a goal
// exactly when the goal was reached, and the goal was looked for from where the route steps ended.
void checkTraceResult(const Grid& before, Position start, const std::vector<Position>& steps,
                      const trasa::Trace& trace) {
    check(trace.moves == static_cast<int>(steps.size()), "moves counted");
    Position at = start;
    Position end = start;
    bool intoGoal = false;
    for (const Position step : steps) {
        at = {at.x + step.x, at.y + step.y};
        intoGoal = before.at(at) == code::Goal;
        if (!intoGoal)
            end = at;
    }
    check(trace.goalReached == intoGoal, "goal reached exactly when the last move entered a goal");
    check(trace.end == end, "goal looked for from the end of the route");
}

// The route cells left in the lines' own cells.
int routeCellsLeft(const Grid& grid, const std::vector<std::string>& lines) {
    int count = 0;
    for (std::size_t y = 0; y < lines.size(); ++y) {
        for (std::size_t x = 0; x < lines[y].size(); ++x)
            count += grid.at({static_cast<int>(x + 1), static_cast<int>(y + 1)}) == code::Route;
    }
    return count;
}

// Every finding points into the map's lines, or at the whole map (line 1, column 1), or at the
// first row the picture leaves out, or at an empty last line; they come in reading order. Only
// the end of a route can lie outside, on cells an earlier map left in the grid.
void checkFindings(const std::vector<trasa::MapFinding>& findings,
                   const std::vector<std::string>& lines, int width, const trasa::Trace& trace) {
    using Kind = trasa::MapFinding::Kind;
    const int rows = static_cast<int>(lines.size());
    for (std::size_t i = 0; i < findings.size(); ++i) {
        const trasa::MapFinding& f = findings[i];
        const bool inLine = f.line >= 1 && f.line <= rows && f.column >= 1 &&
                            f.column <= static_cast<int>(lines[std::size_t(f.line - 1)].size());
        const bool wholeMap = f.line == 1 && f.column == 1;
        const bool rowsBeyond = f.kind == Kind::RowsBeyondWidth && f.line == width + 1 &&
                                f.line <= rows && f.column == 1;
        const bool emptyLast = f.kind == Kind::EmptyLastLine && f.line == rows && f.column == 1;
        const bool routeEnd =
            f.kind == Kind::RouteEnd && f.line == trace.end.y && f.column == trace.end.x;
        check(inLine || wholeMap || rowsBeyond || emptyLast || routeEnd,
              "a finding lies inside the map");
        check(!f.text.empty(), "a finding has its text");
        if (i > 0) {
            const trasa::MapFinding& before = findings[i - 1];
            check(before.line < f.line || (before.line == f.line && before.column <= f.column),
                  "findings in reading order");
        }
    }
}

// Returns what the reader found; none when it refused the map.
std::optional<trasa::MapInfo> runOnce(Grid& grid, std::string_view bytes,
                                      const std::filesystem::path& mapPath,
                                      const std::filesystem::path& movePath,
                                      trasa::IoProbe* probe) {
    const std::vector<std::string> lines = splitLines(bytes);
    const auto beforeReading = std::make_unique<Grid>(grid);
    std::vector<std::string> listing;
    int reportedWidth = -1;
    int reportedRows = -1;
    trasa::MapInfo info;
    try {
        info = trasa::readMap(
            grid, mapPath, [&](std::string_view line) { listing.emplace_back(line); },
            [&](int width, int rows) {
                reportedWidth = width;
                reportedRows = rows;
            },
            probe);
    } catch (const trasa::MapTooLargeError& error) {
        check(fittingLines(lines) < lines.size(), "a map that fits is not refused");
        check(std::string_view(error.what()) ==
                  "Mapa je příliš velká: nejvýše 260 řádků po 260 znacích",
              "refusal message");
        check(sameCells(*withLines(*beforeReading, lines, fittingLines(lines)), grid),
              "the lines before the refused one are stored");
        return std::nullopt;
    }
    check(fittingLines(lines) == lines.size(), "an oversize map is refused");
    check(info.rows >= 0 && info.rows <= kMaxIndex, "rows within 0..260");
    check(info.width >= 0 && info.width <= kMaxIndex, "width within 0..260");
    check(static_cast<std::size_t>(info.rows) == lines.size(), "rows");
    check(info.width == (lines.empty() ? 0 : static_cast<int>(lines.back().size())), "width");
    check(reportedWidth == info.width && reportedRows == info.rows, "reported dimensions");
    check(info.start == lastStart(lines), "start cell");
    checkListing(listing, lines);
    check(sameCells(*withLines(*beforeReading, lines, lines.size()), grid),
          "the lines' cells hold their characters, all others are unchanged");

    const auto beforeTrace = std::make_unique<Grid>(grid);
    std::vector<std::string> moves;
    const trasa::Trace trace = trasa::traceRoute(
        grid, info.start, movePath, [&](std::string_view line) { moves.emplace_back(line); },
        probe);
    std::string expected;
    for (const auto& move : moves)
        expected += move + "\r\n";
    check(readFile(movePath) == expected, "move file holds the moves joined with CR LF");
    const std::vector<Position> steps = stepsOf(moves);
    checkTrace(*beforeTrace, grid, info.start, steps);
    checkTraceResult(*beforeTrace, info.start, steps, trace);
    const int unvisited = trasa::unvisitedRouteCells(grid, info);
    check(unvisited == routeCellsLeft(grid, lines), "route cells left counted in the lines only");
    const std::string report = trasa::routeReport({info, trace, unvisited});
    check(report.starts_with("Tahů: " + std::to_string(moves.size()) + ", cíl "),
          "report starts with the number of moves");

    const auto afterTrace = std::make_unique<Grid>(grid);
    const trasa::Trace traced = trace;
    checkFindings(trasa::checkMap(grid, info, trace), lines, info.width, trace);
    check(sameCells(*afterTrace, grid) && trace.cells == traced.cells &&
              trace.moves == traced.moves && trace.goalReached == traced.goalReached &&
              trace.end == traced.end,
          "the checks change neither the grid nor the trace");
    return info;
}

// The colours of the codes that set their own; the others keep the colour last set.
std::optional<QRgb> ownColour(char cell) {
    switch (cell) {
    case code::Road:
        return qRgb(0, 0, 255);
    case code::Route:
        return qRgb(0, 0, 128);
    case code::Goal:
        return qRgb(255, 0, 0);
    case code::Driven:
        return qRgb(255, 255, 255);
    case code::GoalEntry:
        return qRgb(255, 255, 0);
    case code::NoRoad:
        return qRgb(192, 220, 192);
    default:
        return std::nullopt;
    }
}

bool isCodeColour(QRgb pixel) {
    for (const char cell :
         {code::Road, code::Route, code::Goal, code::Driven, code::GoalEntry, code::NoRoad}) {
        if (*ownColour(cell) == pixel)
            return true;
    }
    return false;
}

// Paints the grid as the picture shows it and encodes it: each cell of a code with a colour of its
// own has it, every other one a colour some code has or the first pen's black, the rest of the
// picture the background; when `decode`, the PNG decodes to the very pixels (decoding costs more
// than all the rest).
void checkPicture(const Grid& grid, int width, bool decode) {
    // Kept across inputs, which saves a new bitmap's pages each time: the painting covers all of
    // it before anything else.
    static trasa::Canvas canvas(QSize(trasa::kPictureSize, trasa::kPictureSize));
    trasa::paintMap(grid, width, canvas);
    const QImage& image = canvas.image();
    const QRgb background = *ownColour(code::NoRoad);
    const int size = width == 0 ? 0 : trasa::kPictureSize / width;
    for (int r = 1; r <= width; ++r) {
        for (int t = 1; t <= width; ++t) {
            const QPoint centre((t - 1) * size + size / 2, (r - 1) * size + size / 2);
            check(trasa::cellAt(width, centre) == Position{t, r}, "a cell's pixels map back to it");
            const QRgb pixel = image.pixel(centre) | 0xff000000u;
            if (const std::optional<QRgb> own = ownColour(grid.at({t, r})))
                check(pixel == *own, "a cell has its code's colour");
            else
                check(pixel == qRgb(0, 0, 0) || isCodeColour(pixel),
                      "a cell without a colour of its own takes one that is set");
        }
    }
    const int painted = width * size;
    if (painted < trasa::kPictureSize)
        check((image.pixel(trasa::kPictureSize - 1, trasa::kPictureSize - 1) | 0xff000000u) ==
                  background,
              "beyond the cells the background");
    const QByteArray png = trasa::encodePng(image);
    if (decode)
        check(QImage::fromData(png, "PNG").convertToFormat(QImage::Format_RGB32) == image,
              "the PNG decodes to the picture's pixels");
}

bool hasTemporaryFiles(const std::filesystem::path& folder) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().filename().string().starts_with(".trasa-"))
            return true;
    }
    return false;
}

void writeFile(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    check(out.good(), "file written");
}

// The map run again with its file operation numbered `failAt` failing, of the `operations` a whole
// run makes: the failure comes through as it was raised, the move file keeps its old bytes and no
// temporary file is left.
void checkFailure(const std::filesystem::path& mapPath, const std::filesystem::path& movePath,
                  int failAt) {
    writeFile(movePath, "old");
    CountingProbe probe(failAt);
    const auto grid = std::make_unique<Grid>();
    const auto ignore = [](std::string_view) {};
    bool failed = false;
    try {
        const trasa::MapInfo info = trasa::readMap(
            *grid, mapPath, ignore, [](int, int) {}, &probe);
        trasa::traceRoute(*grid, info.start, movePath, ignore, &probe);
    } catch (const trasa::EInOutError& error) {
        check(error.errorCode() == CountingProbe::kInjectedError, "the injected failure");
        failed = true;
    }
    check(failed, "the operation numbered fails");
    check(readFile(movePath) == "old", "a failed run leaves the old move file");
    check(!hasTemporaryFiles(movePath.parent_path()), "a failed run leaves no temporary file");
}

// A folder of this process for the map and move files, removed at exit.
class Workspace {
public:
    Workspace()
        : folder_(std::filesystem::temp_directory_path() /
                  ("trasa-fuzz-" + std::to_string(std::random_device{}()))) {
        std::filesystem::create_directories(folder_);
    }
    ~Workspace() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;

    std::filesystem::path mapPath() const { return folder_ / "mapa.txt"; }
    std::filesystem::path movePath() const { return folder_ / "a.txt"; }

private:
    std::filesystem::path folder_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Workspace workspace;
    // Kept across inputs, so that reading and tracing also meet cells that earlier maps left.
    static const auto leftover = std::make_unique<Grid>();

    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    writeFile(workspace.mapPath(), bytes);
    CountingProbe operations;
    const auto fresh = std::make_unique<Grid>();
    if (const auto info =
            runOnce(*fresh, bytes, workspace.mapPath(), workspace.movePath(), &operations))
        checkPicture(*fresh, info->width, false);
    if (const auto info =
            runOnce(*leftover, bytes, workspace.mapPath(), workspace.movePath(), nullptr))
        checkPicture(*leftover, info->width, true);
    // Which operation fails follows from the bytes, so that the fuzzer can steer it.
    if (operations.count() > 0)
        checkFailure(workspace.mapPath(), workspace.movePath(),
                     1 + static_cast<int>(std::hash<std::string_view>{}(bytes) %
                                          static_cast<std::size_t>(operations.count())));
    return 0;
}
