/*
 * Copies a map file into the grid line by line, listing each line before its cells are stored and
 * reporting the dimensions after the last.
 */
#include "map_reader.h"

#include <string>

namespace trasa {

MapTooLargeError::MapTooLargeError()
    : std::runtime_error("Mapa je příliš velká: nejvýše 260 řádků po 260 znacích") {}

std::string dimensionsText(int width, int rows) {
    return "Rozměr mapy : " + std::to_string(width) + " x " + std::to_string(rows);
}

MapInfo readMap(Grid& grid, const std::filesystem::path& path, const LineSink& listing,
                const DimensionsSink& dimensions, IoProbe* probe) {
    TextReader file(path, probe);
    MapInfo info;
    std::string line;
    std::string listed;
    int y = 1;
    while (!file.eof()) {
        // A 261st line throws before its row could index past the grid; the rows before it are
        // already stored and listed.
        if (y > kMaxIndex || !file.readLine(line, kMaxIndex))
            throw MapTooLargeError();
        const int length = static_cast<int>(line.size());
        info.width = length;
        info.lineLengths.push_back(length);
        // Ten characters in row 3 give 8; a row number above the length plus one gives a negative
        // number.
        listed = std::to_string(length - y + 1);
        listed += ' ';
        listed += line;
        listing(listed);
        for (int x = 1; x <= length; ++x) {
            const char c = line[static_cast<std::size_t>(x - 1)];
            // A later start overwrites an earlier one, though both stay in the grid.
            if (c == code::Start)
                info.start = {x, y};
            grid.set({x, y}, c);
        }
        ++y;
    }
    // y is one past the last line read, so no lines give 0.
    info.rows = y - 1;
    dimensions(info.width, info.rows);
    file.close();
    return info;
}

} // namespace trasa
