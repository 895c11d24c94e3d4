#include "startup_rows.h"

#include "measure.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <algorithm>
#include <optional>
#include <string>

namespace trasa::bench {

namespace {

constexpr int kMaxRuns = 21;
constexpr int kTimeoutMs = 10000;

// Milliseconds from starting `program` to the first flush of a top-level window, which Qt's own
// painting log reports; the programs need no hook of their own. Nothing when it does not come.
std::optional<double> millisecondsToShown(const QString& program) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("QT_LOGGING_RULES"),
                       QStringLiteral("*=false;qt.widgets.painting=true"));
    // Qt may send its log elsewhere when stderr is no terminal.
    environment.insert(QStringLiteral("QT_FORCE_STDERR_LOGGING"), QStringLiteral("1"));
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    const QByteArray shown = "qt.widgets.painting: Flushing top level";

    QElapsedTimer timer;
    timer.start();
    process.start(program, {});
    std::optional<double> elapsed;
    QByteArray output;
    while (!elapsed && timer.elapsed() < kTimeoutMs && process.waitForReadyRead(kTimeoutMs)) {
        output += process.readAll();
        if (output.contains(shown))
            elapsed = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    }
    process.kill();
    process.waitForFinished(kTimeoutMs);
    return elapsed;
}

} // namespace

std::vector<Row> startupRows(const Settings& settings) {
    const QString program = QStringLiteral(TRASA_PROGRAM);
    const QString minimal = QStringLiteral(TRASA_MINIMAL_WINDOW);
    // The first starts fill the disk cache for both.
    millisecondsToShown(program);
    millisecondsToShown(minimal);
    std::vector<double> programTimes;
    std::vector<double> minimalTimes;
    for (int i = 0; i < std::min(settings.timedRuns, kMaxRuns); ++i) {
        const auto programTime = millisecondsToShown(program);
        const auto minimalTime = millisecondsToShown(minimal);
        if (!programTime || !minimalTime)
            return {{"Start-up to the main window shown, against a minimal Qt Widgets window",
                     "no window shown within 10 s", "≤ 1.5", false}};
        programTimes.push_back(*programTime);
        minimalTimes.push_back(*minimalTime);
    }
    const double ratio = median(programTimes) / median(minimalTimes);
    return {{"Start-up to the main window shown, against a minimal Qt Widgets window (offscreen, "
             "median of " +
                 std::to_string(programTimes.size()) + " starts each)",
             fixed(ratio) + " (" + fixed(median(programTimes)) + " ms against " +
                 fixed(median(minimalTimes)) + " ms)",
             "≤ 1.5", ratio <= 1.5}};
}

} // namespace trasa::bench
