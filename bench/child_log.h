#pragma once

#include <QIODevice>
#include <QProcess>
#include <QString>

namespace trasa::bench {

// A child's output appended to a log in the run's own folder, so that nothing is written to the
// system's device nodes.
inline void logOutput(QProcess& process, const QString& log) {
    process.setStandardOutputFile(log, QIODevice::Append);
    process.setStandardErrorFile(log, QIODevice::Append);
}

} // namespace trasa::bench
