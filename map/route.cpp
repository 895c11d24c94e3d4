/*
 * Walks the grid from the start along route cells and writes one line per step: how the step
 * differs from the one before it. traceRoute takes each next cell from findNeighbour, and moveLine
 * looks the text up in a table built at compile time. The grid itself remembers the walk, as each
 * entered cell is overwritten.
 */
#include "route.h"

#include "search.h"

#include <array>
#include <cassert>
#include <string_view>

namespace trasa {

namespace {

// Each number of a move line lies in -2..2, so the 25 possible lines are written beforehand,
// digit by digit as the decimal conversion writes them.
constexpr int kLowest = -2;
constexpr int kHighest = 2;
constexpr int kValues = kHighest - kLowest + 1;
constexpr std::size_t kMoveTextCount = kValues * kValues;

// The characters of a move line, at most "-2,-2".
struct MoveText {
    std::array<char, 5> chars{};
    std::size_t size = 0;

    constexpr void append(char c) { chars[size++] = c; }
    constexpr void appendNumber(int number) {
        if (number < 0)
            append('-');
        append(static_cast<char>('0' + (number < 0 ? -number : number)));
    }
};

// Row by row from the lowest pair: (-2,-2) is 0, (0,0) is 12 and (2,2) is 24.
constexpr std::size_t moveIndex(int first, int second) {
    return static_cast<std::size_t>((first - kLowest) * kValues + (second - kLowest));
}

constexpr std::array<MoveText, kMoveTextCount> kMoveTexts = [] {
    std::array<MoveText, kMoveTextCount> texts{};
    for (int first = kLowest; first <= kHighest; ++first) {
        for (int second = kLowest; second <= kHighest; ++second) {
            MoveText& text = texts[moveIndex(first, second)];
            text.appendNumber(first);
            text.append(',');
            text.appendNumber(second);
        }
    }
    return texts;
}();

// The change of the step vector, the second axis counted upwards.
std::string_view moveLine(Position step, Position previousStep) {
    // A step right (1,0) after a step up (0,-1) gives first = 1 - 0 = 1 and second = -1 - 0 = -1,
    // the line "1,-1".
    const int first = step.x - previousStep.x;
    const int second = previousStep.y - step.y;
    assert(first >= kLowest && first <= kHighest && second >= kLowest && second <= kHighest);
    const MoveText& text = kMoveTexts[moveIndex(first, second)];
    // The view points into the constant table, so it outlives the call.
    return {text.chars.data(), text.size};
}

Position difference(Position to, Position from) {
    return {to.x - from.x, to.y - from.y};
}

} // namespace

Trace traceRoute(Grid& grid, Position start, const std::filesystem::path& movePath,
                 const LineSink& moves, IoProbe* probe) {
    TextWriter file(movePath, probe);
    Position current = start;
    Position previous;
    Position beforeThat;
    Position step;
    Trace trace;
    trace.cells.push_back(start);

    while (const auto next = findNeighbour(grid, current, previous, beforeThat, code::Route)) {
        const Position nextStep = difference(*next, current);
        const std::string_view line = moveLine(nextStep, step);
        file.writeLine(line);
        moves(line);
        ++trace.moves;
        step = nextStep;
        // This mark is what ends the walk on a closed loop: previous and beforeThat bar only the
        // last two cells.
        grid.set(*next, code::Driven);
        trace.cells.push_back(*next);
        beforeThat = previous;
        previous = current;
        current = *next;
    }

    // Tried only once no route cell is left to enter, so a goal passed on the way does not stop
    // the walk. current is not moved onto the goal, hence trace.end is the cell before it.
    if (const auto goal = findNeighbour(grid, current, {}, {}, code::Goal)) {
        const std::string_view line = moveLine(difference(*goal, current), step);
        file.writeLine(line);
        moves(line);
        ++trace.moves;
        grid.set(*goal, code::GoalEntry);
        trace.cells.push_back(*goal);
        trace.goalReached = true;
    }
    // An exception before this point, from a sink for example, leaves the old move file in place.
    file.close();
    trace.end = current;
    return trace;
}

} // namespace trasa
