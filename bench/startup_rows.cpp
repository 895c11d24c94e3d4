/*
 * Times the program and a minimal window by turns on one X server and holds the ratio of their
 * medians against kTarget. Without the tools or a server the row says so and counts as met; a
 * window that is not mapped in time gives a failed row.
 */
#include "startup_rows.h"

#include "measure.h"
#include "x_display.h"

#include <algorithm>
#include <optional>
#include <string>

namespace trasa::bench {

namespace {

// Caps settings.timedRuns: 51 becomes 21, while 3 stays 3.
constexpr int kMaxRuns = 21;
constexpr double kTarget = 1.2;

} // namespace

std::vector<Row> startupRows(const Settings& settings) {
    const std::string what = "Start-up on an X display (Xvfb, no window manager), from exec until "
                             "Form1 is mapped, against a minimal Qt Widgets window as large with a "
                             "button, a label and a text field, taking turns";
    // fixed gives "1.20", cut here to "1.2".
    const std::string target = "≤ " + fixed(kTarget).substr(0, 3);
    if (!haveXTools())
        return {{what, "not measured: no Xvfb or xdotool", target, true}};
    const XServer x;
    if (x.display().isEmpty())
        return {{what, "not measured: no X server started", target, true}};
    const QString program = QStringLiteral(TRASA_PROGRAM);
    const QString minimal = QStringLiteral(TRASA_MINIMAL_WINDOW);
    std::vector<double> programTimes;
    std::vector<double> minimalTimes;
    for (int i = 0; i < std::min(settings.timedRuns, kMaxRuns); ++i) {
        const auto programTime = millisecondsToMapped(x, program);
        const auto minimalTime = millisecondsToMapped(x, minimal);
        // One missing time ends the measurement and drops the pairs gathered so far.
        if (!programTime || !minimalTime)
            return {{what, "no window mapped within 10 s", target, false}};
        programTimes.push_back(*programTime);
        minimalTimes.push_back(*minimalTime);
    }
    const PairedTimes times = paired(std::move(programTimes), std::move(minimalTimes));
    // The unrounded ratio decides: 1.204 is shown as 1.20 but misses the target.
    return {{what, ratioText(times), target, ratio(times) <= kTarget}};
}

} // namespace trasa::bench
