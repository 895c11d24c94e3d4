/*
 * Writes a Markdown header and then one line per row, in the order given, with the cell text
 * unchanged.
 */
#include "table.h"

namespace trasa::bench {

void printTable(std::ostream& out, const std::vector<Row>& rows) {
    out << "| Measurement | Result | Target | Met |\n";
    out << "|---|---|---|---|\n";
    for (const auto& row : rows) {
        out << "| " << row.measurement << " | " << row.result << " | " << row.target << " | "
            << (row.met ? "yes" : "no") << " |\n";
    }
}

} // namespace trasa::bench
