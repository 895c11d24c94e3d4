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
    // Timings and memory depend on the machine and its libraries, so only exact checks such as
    // open file counts decide the exit status.
    bool decidesExit = false;
};

// Prints the rows as a Markdown table.
void printTable(std::ostream& out, const std::vector<Row>& rows);

} // namespace trasa::bench
