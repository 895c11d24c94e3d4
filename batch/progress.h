#pragma once

#include <chrono>
#include <ostream>

namespace trasa {

// A line on a terminal that tells how many maps are done and about how long the rest will take,
// redrawn at most ten times a second.
class ProgressLine {
public:
    using Clock = std::chrono::steady_clock;

    ProgressLine(std::ostream& err, int all);

    // Redraws the line; the caller draws it at most ten times a second.
    void show(int done);
    // Takes the line away, so that other text starts at the line's beginning.
    void clear();

private:
    std::ostream& err_;
    int all_;
    Clock::time_point start_ = Clock::now();
    bool visible_ = false;
};

} // namespace trasa
