// The floor of a many-maps batch run, written apart from the program: the same work on every map
// (read it into a 261 × 261 grid, trace the route, save the move file; paint the cells and encode
// them with libpng at level 1, save the picture), every file synced before it takes its name, on
// all cores, without Qt and without the program's code.
//   trasa_batch_floor [--no-pictures] OUT MAP...
#include "indexed_png.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

// Map rows and columns are numbered 1 to kMax. The side is one longer for index 0, a border that
// no map character is stored in.
constexpr int kMax = 260;
constexpr int kSide = kMax + 1;
constexpr int kPicture = 600;

struct Cell {
    int x = 0;
    int y = 0;
    bool operator==(const Cell&) const = default;
};

// Cells lie row by row, x being the column and y the row: cell (3, 2) is at 2 · 261 + 3 = 525.
// `at` checks no range, so callers must keep both between 0 and kMax.
struct Map {
    std::array<char, kSide * kSide> cells{};
    Cell start;
    int width = 0;

    char& at(Cell c) { return cells[static_cast<std::size_t>(c.y * kSide + c.x)]; }
    char at(Cell c) const { return cells[static_cast<std::size_t>(c.y * kSide + c.x)]; }
};

[[noreturn]] void fail(const std::filesystem::path& path, const char* what) {
    throw std::runtime_error(path.string() + ": " + what);
}

#ifdef _WIN32
// Binary mode keeps the bytes as they are; in text mode Windows would change line ends and take
// byte 26 for the end of the file.
int openRead(const std::filesystem::path& p) {
    return ::_wopen(p.c_str(), _O_RDONLY | _O_BINARY);
}
int createNew(const std::filesystem::path& p) {
    return ::_wopen(p.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
}
long readSome(int fd, char* data, std::size_t size) {
    return ::_read(fd, data, static_cast<unsigned>(size));
}
long writeSome(int fd, const char* data, std::size_t size) {
    return ::_write(fd, data, static_cast<unsigned>(size));
}
int syncFile(int fd) {
    return ::_commit(fd);
}
int closeFile(int fd) {
    return ::_close(fd);
}
#else
int openRead(const std::filesystem::path& p) {
    return ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
}
// O_EXCL makes an existing name an error, so the call never opens a file that is already there.
int createNew(const std::filesystem::path& p) {
    return ::open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
}
long readSome(int fd, char* data, std::size_t size) {
    return static_cast<long>(::read(fd, data, size));
}
long writeSome(int fd, const char* data, std::size_t size) {
    return static_cast<long>(::write(fd, data, size));
}
int syncFile(int fd) {
    return ::fsync(fd);
}
int closeFile(int fd) {
    return ::close(fd);
}
#endif

std::string readAll(const std::filesystem::path& path) {
    const int fd = openRead(path);
    if (fd < 0)
        fail(path, "cannot open");
    std::string bytes;
    char block[65536];
    long n = 0;
    while ((n = readSome(fd, block, sizeof block)) > 0)
        bytes.append(block, static_cast<std::size_t>(n));
    // The loop ends with 0 at the end of the file and a negative number on an error. The file is
    // closed before the two are told apart, so neither way leaves it open.
    closeFile(fd);
    if (n < 0)
        fail(path, "cannot read");
    return bytes;
}

// As the program saves: a new file beside the target, synced, then renamed over it.
void save(const std::filesystem::path& target, std::string_view bytes, unsigned worker,
          unsigned& serial) {
    // The same folder keeps the rename within one directory. Worker and serial number together
    // keep the threads' names apart: the first file of worker 2 is .floor-2-0.tmp.
    const std::filesystem::path temporary =
        target.parent_path() /
        (".floor-" + std::to_string(worker) + '-' + std::to_string(serial++) + ".tmp");
    const int fd = createNew(temporary);
    if (fd < 0)
        fail(temporary, "cannot create");
    bool written = true;
    // One write may take only part of the bytes, so the next goes on from `done`. A result of zero
    // or less ends the loop as a failure.
    for (std::size_t done = 0; written && done < bytes.size();) {
        const long n = writeSome(fd, bytes.data() + done, bytes.size() - done);
        written = n > 0;
        done += written ? static_cast<std::size_t>(n) : 0;
    }
    written = syncFile(fd) == 0 && written;
    // closeFile stands first in the condition so that the file is closed even when the writing
    // failed. The rename is reached only when writing, syncing and closing all succeeded.
    if (closeFile(fd) != 0 || !written)
        fail(temporary, "cannot write");
    std::filesystem::rename(temporary, target);
}

// Lines end at LF or CR LF, a lone CR is dropped, a byte 26 at a line start ends the text.
Map readMap(const std::filesystem::path& path) {
    const std::string bytes = readAll(path);
    Map map;
    int y = 1;
    // Byte 26 is tested only here, so inside a line it is stored like any other character. After a
    // final line end nothing is left to read, so no empty line is counted.
    for (std::size_t i = 0; i < bytes.size() && bytes[i] != 26; ++y) {
        if (y > kMax)
            fail(path, "too many lines");
        int x = 0;
        while (i < bytes.size()) {
            const char c = bytes[i++];
            if (c == '\n')
                break;
            if (c == '\r') {
                if (i < bytes.size() && bytes[i] == '\n') {
                    ++i;
                    break;
                }
                continue;
            }
            if (++x > kMax)
                fail(path, "line too long");
            // A later S replaces an earlier one; without any, the start stays at (0, 0).
            if (c == 'S')
                map.start = {x, y};
            map.at({x, y}) = c;
        }
        // Each line overwrites the width, so the last line read decides it.
        map.width = x;
    }
    return map;
}

// Column x − 1 first, then x, then x + 1; within a column the row below, the row, the row above.
constexpr std::array<Cell, 8> kOrder{
    {{-1, 1}, {-1, 0}, {-1, -1}, {0, 1}, {0, -1}, {1, 1}, {1, 0}, {1, -1}}};

std::optional<Cell> next(const Map& map, Cell at, Cell previous, Cell before, char sought) {
    for (const Cell d : kOrder) {
        const Cell c{at.x + d.x, at.y + d.y};
        // The range is tested before `at` is called: from column 260, column 261 would otherwise
        // read column 0 of the next row.
        if (c.x >= 0 && c.x <= kMax && c.y >= 0 && c.y <= kMax && map.at(c) == sought &&
            c != previous && c != before)
            return c;
    }
    return std::nullopt;
}

void moveLine(std::string& out, int first, int second) {
    out += std::to_string(first);
    out += ',';
    out += std::to_string(second);
    out += "\r\n";
}

std::string trace(Map& map) {
    std::string moves;
    Cell at = map.start;
    Cell previous;
    Cell before;
    int dx = 0;
    int dy = 0;
    while (const std::optional<Cell> step = next(map, at, previous, before, ':')) {
        // A line holds the change of the step, not the step, with up counted as positive. From
        // rest, a step right gives "1,0", a second one "0,0", and a step straight up after that
        // "-1,1".
        moveLine(moves, step->x - at.x - dx, dy - (step->y - at.y));
        dx = step->x - at.x;
        dy = step->y - at.y;
        // A driven cell no longer matches ':', so each pass uses one up and the loop must end.
        map.at(*step) = 'N';
        before = previous;
        previous = at;
        at = *step;
    }
    // The goal is looked for only once no ':' is left to step to. The two default cells are (0,
    // 0), in the border, so they rule out no map cell.
    if (const std::optional<Cell> goal = next(map, at, {}, {}, 'C')) {
        moveLine(moves, goal->x - at.x - dx, dy - (goal->y - at.y));
        map.at(*goal) = 'Q';
    }
    return moves;
}

// The picture's colours; the first is the ground, the last the new canvas's black pen.
constexpr std::array<std::array<std::uint8_t, 3>, 7> kColours{{{192, 220, 192},
                                                               {0, 0, 255},
                                                               {0, 0, 128},
                                                               {255, 255, 255},
                                                               {255, 0, 0},
                                                               {255, 255, 0},
                                                               {0, 0, 0}}};
// Both are places in kColours, as are the numbers that colourOf returns, so a new order in the
// table must be carried over to all of them.
constexpr std::uint8_t kGround = 0;
constexpr std::uint8_t kBlack = 6;

// A cell code's colour; 255 for a code that keeps the colours last set.
std::uint8_t colourOf(char code) {
    switch (code) {
    case 'X':
        return 0;
    case '.':
        return 1;
    case ':':
        return 2;
    case 'N':
        return 3;
    case 'C':
        return 4;
    case 'Q':
        return 5;
    default:
        return 255;
    }
}

// Every cell as a rectangle outlined with the pen and filled with the brush, both set by the
// cells that have a colour; then the colours renumbered in the order they first appear, as the
// program's palette is.
trasa::bench::IndexedImage paint(const Map& map) {
    std::vector<std::uint8_t> ids(kPicture * kPicture, kGround);
    std::uint8_t brush = kGround;
    std::uint8_t pen = kBlack;
    const int width = map.width;
    // Whole division: at width 7 a cell is 85 pixels, and the last 600 − 595 = 5 rows and columns
    // stay ground. The greatest width, 260, still gives 2 pixels. An empty map must not reach the
    // division.
    const int size = width == 0 ? 0 : kPicture / width;
    for (int r = 1; r <= width; ++r) {
        for (int t = 1; t <= width; ++t) {
            // A code without a colour, such as S, is painted like the cell before it, so the
            // row-by-row order of the loops shapes the picture.
            if (const std::uint8_t own = colourOf(map.at({t, r})); own != 255)
                brush = pen = own;
            const int x1 = (t - 1) * size;
            const int x2 = t * size;
            for (int y = (r - 1) * size; y < r * size; ++y) {
                std::uint8_t* row = ids.data() + y * kPicture;
                std::fill(row + x1, row + x2,
                          y == (r - 1) * size || y == r * size - 1 ? pen : brush);
                row[x1] = pen;
                row[x2 - 1] = pen;
            }
        }
    }
    trasa::bench::IndexedImage image{kPicture, kPicture, {}, std::vector<std::uint8_t>(ids.size())};
    // Leads from a colour's number to its place in the palette, 255 meaning not met yet. If the
    // first pixel has colour 3, colour 3 becomes palette entry 0.
    std::array<std::uint8_t, kColours.size()> index{};
    index.fill(255);
    for (int y = 0; y < kPicture; ++y) {
        const std::uint8_t* in = ids.data() + y * kPicture;
        std::uint8_t* out = image.pixels.data() + y * kPicture;
        // A row equal to the one above can bring no new colour, so its finished indexes are
        // copied.
        if (y > 0 && std::memcmp(in, in - kPicture, kPicture) == 0) {
            std::memcpy(out, out - kPicture, kPicture);
            continue;
        }
        for (int x = 0; x < kPicture; ++x) {
            std::uint8_t& i = index[in[x]];
            if (i == 255) {
                i = static_cast<std::uint8_t>(image.palette.size());
                image.palette.push_back(kColours[in[x]]);
            }
            out[x] = i;
        }
    }
    return image;
}

void run(const std::filesystem::path& out, const std::filesystem::path& path, bool pictures,
         unsigned worker, unsigned& serial) {
    Map map = readMap(path);
    const std::string name = path.stem().string();
    // trace marks the driven cells and the goal in `map`, so it must run before paint for the
    // picture to show them.
    save(out / (name + "-tahy.txt"), trace(map), worker, serial);
    if (!pictures)
        return;
    const std::vector<std::uint8_t> png = trasa::bench::libpngLevel1(paint(map));
    save(out / (name + ".png"),
         std::string_view(reinterpret_cast<const char*>(png.data()), png.size()), worker, serial);
}

} // namespace

int main(int argc, char* argv[]) {
    const bool pictures = argc < 2 || std::string_view(argv[1]) != "--no-pictures";
    const int first = pictures ? 1 : 2;
    if (argc <= first)
        return 2;
    const std::filesystem::path out = argv[first];
    // The maps' arguments begin right after the output folder. The counter is shared, and each
    // increment gives an index to one thread only, so the maps need no lock.
    std::atomic<int> nextMap{first + 1};
    std::atomic<bool> failed{false};
    std::vector<std::thread> workers;
    // hardware_concurrency may return 0 when the number is unknown; one worker still runs then.
    const unsigned count = std::max(1u, std::thread::hardware_concurrency());
    for (unsigned worker = 0; worker < count; ++worker) {
        workers.emplace_back([&, worker] {
            unsigned serial = 0;
            for (int i = nextMap++; i < argc; i = nextMap++) {
                // Caught for each map, so one failure costs only that map and the worker goes on
                // to the next. An exception leaving the thread would end the whole program.
                try {
                    run(out, argv[i], pictures, worker, serial);
                } catch (const std::exception& error) {
                    std::fprintf(stderr, "trasa_batch_floor: %s\n", error.what());
                    failed = true;
                }
            }
        });
    }
    // The workers use `out`, `nextMap` and `failed` by reference, so all must end before main
    // returns; only then is `failed` final.
    for (std::thread& worker : workers)
        worker.join();
    return failed ? 1 : 0;
}
