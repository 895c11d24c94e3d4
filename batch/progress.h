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

    // Redraws the line, unless it was drawn less than a tenth of a second ago.
    void show(int done);
    // Takes the line away, so that other text starts at the line's beginning.
    void clear();

private:
    std::ostream& err_;
    int all_;
    Clock::time_point start_ = Clock::now();
    Clock::time_point shown_{};
    bool visible_ = false;
};

} // namespace trasa
