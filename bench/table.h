#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace trasa::bench {

struct Row {
    std::string measurement;
    std::string result;
    std::string target;
    bool met = false;
    // Timings depend on the machine, so only untimed rows decide the exit status.
    bool timed = false;
};

// Prints the rows as a Markdown table.
void printTable(std::ostream& out, const std::vector<Row>& rows);

} // namespace trasa::bench
