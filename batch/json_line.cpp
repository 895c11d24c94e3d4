/*
 * Builds the JSON line by joining strings. jsonLine writes the keys in a fixed order and puts null
 * where an optional is empty. Nothing is escaped afterwards, so text of any other origin has to
 * pass through jsonString before it is joined in.
 */
#include "json_line.h"

#include "route_report.h"

#include <QString>

#include <cstdio>
#include <vector>

namespace trasa {

namespace {

// A JSON string of UTF-8 text; bytes that are not UTF-8 become replacement characters, so that
// the line stays valid JSON.
std::string jsonString(const std::string& text) {
    const QByteArray utf8 =
        QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toUtf8();
    std::string quoted = "\"";
    for (const char c : utf8) {
        switch (c) {
        case '"':
            quoted += "\\\"";
            break;
        case '\\':
            quoted += "\\\\";
            break;
        case '\n':
            quoted += "\\n";
            break;
        case '\r':
            quoted += "\\r";
            break;
        case '\t':
            quoted += "\\t";
            break;
        default:
            // JSON allows no raw control characters in a string. The cast matters where char is
            // signed: a UTF-8 byte such as 0xC5 would be negative there, pass as less than 0x20
            // and be escaped.
            if (static_cast<unsigned char>(c) < 0x20) {
                char escaped[7];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
                quoted += escaped;
            } else {
                quoted += c;
            }
        }
    }
    return quoted + '"';
}

std::string number(int value) {
    return std::to_string(value);
}

std::string findings(const std::vector<MapFinding>& found) {
    std::string array = "[";
    // The array starts as "[", so a size above 1 means an object is already in it and a comma is
    // due. No findings give "[]", not null.
    for (const MapFinding& finding : found)
        array += std::string(array.size() > 1 ? "," : "") + "{\"line\":" + number(finding.line) +
                 ",\"column\":" + number(finding.column) + ",\"text\":" + jsonString(finding.text) +
                 "}";
    return array + "]";
}

} // namespace

std::string jsonLine(const std::filesystem::path& map, const BatchResult& result) {
    const std::string null = "null";
    const std::optional<RunResult>& run = result.run;
    std::string end = null;
    // The end also stays null when the run is there but its map's start is still the default
    // Position.
    if (run && run->map.start != Position{})
        end = "{\"row\":" + number(run->trace.end.y) + ",\"column\":" + number(run->trace.end.x) +
              "}";
    return "{\"map\":" + jsonString(nameOf(map)) +
           ",\"width\":" + (result.size ? number(result.size->width) : null) +
           ",\"rows\":" + (result.size ? number(result.size->rows) : null) +
           ",\"moves\":" + (run ? number(run->trace.moves) : null) +
           ",\"goalReached\":" + (run ? (run->trace.goalReached ? "true" : "false") : null) +
           ",\"end\":" + end + ",\"undriven\":" + (run ? number(run->unvisited) : null) +
           ",\"report\":" + (run ? jsonString(routeReport(*run)) : null) +
           ",\"findings\":" + findings(result.findings) +
           ",\"status\":" + number(static_cast<int>(result.status)) +
           ",\"error\":" + (result.error.empty() ? null : jsonString(result.error)) + "}";
}

} // namespace trasa
