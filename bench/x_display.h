#pragma once

#include "temp_folder.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <optional>

namespace trasa::bench {

// An X server of its own (Xvfb), closed with the object, optionally with a window manager.
class XServer {
public:
    XServer();
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    // Empty when no server started.
    const QString& display() const { return display_; }
    // Starts openbox on the display; false when it is not there or does not come up.
    bool startWindowManager();

    // The environment that puts a program on this display.
    QProcessEnvironment environment() const;
    // Where the programs on this display leave their output.
    QString log() const;

    // xdotool's output; empty when it fails.
    QString xdotool(const QStringList& arguments) const;
    // The shown window of that name, once there is one; empty when none comes within 10 s.
    QString waitForWindow(const QString& name) const;
    QString visibleWindow(const QString& name) const;
    // Waits until no shown window has that name; false when one still has it after 10 s.
    bool waitForNoWindow(const QString& name) const;

private:
    // Declared first, so that it outlives the programs that write into it.
    test::TempFolder logs_;
    QProcess server_;
    QProcess windowManager_;
    QString display_;
};

// Whether Xvfb and xdotool are installed.
bool haveXTools();

// Milliseconds from starting `program` on the display until a window of it is mapped, told by
// the X server itself; nothing when none is mapped within 10 s. The program is ended after.
std::optional<double> millisecondsToMapped(const XServer& x, const QString& program,
                                           const QStringList& arguments = {});

// CPU time of all the process's threads so far, in milliseconds; nothing without /proc.
std::optional<double> cpuMilliseconds(qint64 pid);
// The times the process's threads have been switched to so far, all threads together.
std::optional<long long> wakeUps(qint64 pid);
// Waits until the process has used no CPU for a while; its CPU time then.
std::optional<double> idleCpu(qint64 pid);

} // namespace trasa::bench
