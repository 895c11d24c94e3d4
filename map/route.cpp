#include "route.h"

#include "search.h"

#include <string>

namespace trasa {

namespace {

// The change of the step vector, the second axis counted upwards.
std::string moveLine(Position step, Position previousStep) {
    std::string line = std::to_string(step.x - previousStep.x);
    line += ',';
    line += std::to_string(previousStep.y - step.y);
    return line;
}

Position difference(Position to, Position from) { return {to.x - from.x, to.y - from.y}; }

} // namespace

void traceRoute(Grid& grid, Position start, const std::filesystem::path& movePath,
                const LineSink& moves, IoProbe* probe) {
    TextWriter file(movePath, probe);
    Position current = start;
    Position previous;
    Position beforeThat;
    Position step;

    while (const auto next = findNeighbour(grid, current, previous, beforeThat, code::Route)) {
        const Position nextStep = difference(*next, current);
        const std::string line = moveLine(nextStep, step);
        file.writeLine(line);
        moves(line);
        step = nextStep;
        grid.set(*next, code::Driven);
        beforeThat = previous;
        previous = current;
        current = *next;
    }

    if (const auto goal = findNeighbour(grid, current, {}, {}, code::Goal)) {
        const std::string line = moveLine(difference(*goal, current), step);
        file.writeLine(line);
        moves(line);
        grid.set(*goal, code::GoalEntry);
    }
    file.close();
}

} // namespace trasa
